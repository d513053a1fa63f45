#pragma once

// The running application. (Links open through `browser::OpenUrl`.)
class Application {
 public:
  // Ends the main loop after this frame; the store is flushed on the way out.
  static void Quit();
  static bool quitRequested();
};
