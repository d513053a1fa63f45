#pragma once

#include <string_view>

// The running application: quitting, and opening links in the system's browser or store.
class Application {
 public:
  // Ends the main loop after this frame; the store is flushed on the way out.
  static void Quit();
  static bool quitRequested();
  // Only http, https and market links are handed to the system; others are logged and dropped.
  static void OpenURL(std::string_view url);
};
