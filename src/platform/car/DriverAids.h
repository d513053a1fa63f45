#pragma once

// Whether the player wants the aids the car kit gives while parking: the distance sensors (beeps
// and HUD bars) and the guide lines behind a reversing car. The game keeps the player's choice
// and installs how to read it; with nothing installed both are on.
class DriverAids {
 public:
  struct Choice {
    bool (*sensorsOn)() = nullptr;
    bool (*guidesOn)() = nullptr;
  };
  static void Install(const Choice& choice);

  static bool sensorsOn();
  static bool guidesOn();
};
