#pragma once

// The running application. (Links open through `browser::OpenUrl`.)
class Application {
 public:
  // Ends the main loop after this frame; the store is flushed on the way out.
  static void Quit();
  static bool quitRequested();
  // Answers whether Quit was asked for and forgets it: for a home that has nowhere to quit to
  // (a page), which goes back to its first scene instead.
  static bool TakeQuitRequest();

  // The developer switch (`--dev`): cheats and debug keys answer only while it is on, so that a
  // player never hits them by accident.
  static bool developerMode();
  static void setDeveloperMode(bool on);
};
