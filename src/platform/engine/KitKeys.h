#pragma once

#include <string>

// The save keys under which the engine and its kits keep what they remember for the player. The
// game names every key of its save and sets these before the first scene; a kit whose key is
// empty remembers nothing.
struct KitKeys {
  std::string fullScreen;            // the window filled the screen (1) or not (0)
  std::string cameraChoice;          // the index of the level camera last chosen
  std::string pendingNotifications;  // the reminders still to come, as a JSON list

  static KitKeys& Get();
};
