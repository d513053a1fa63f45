#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/input/KeyCode.h"

class Input;
class AudioSystem;

// The game's window with its OpenGL 3.3 core context: 1280 × 720 by default, resizable, high-DPI
// aware (the drawable's pixels are what the renderer and the UI use). F11 toggles full screen;
// the player's choice is kept in the preferences store under "screen.fullScreen" (int 0/1) and
// the window opens in it. At open it lists the display's modes in Screen::resolutions().
// Events go to the input (keys, mouse as a touch, fingers, gamepads and their motion sensors);
// losing the focus or being hidden (minimised; on the web, a hidden page) releases held input,
// tells the input (Input::focusLost) and holds the sound until the window is back.
class Window {
 public:
  struct Options {
    std::string title = "Parking";
    int32_t width = 1280;
    int32_t height = 720;
    bool vsync = true;
  };

  // Null, with the reason logged, when there is no display or no suitable GL context.
  static std::unique_ptr<Window> Open(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the events that arrived; false once the player closed the window.
  bool PumpEvents(Input& input, AudioSystem* audio);
  // The key's name on the player's keyboard layout (Input::SetKeyLabeler).
  static std::string KeyLabel(KeyCode key);
  // Carries out the screen's requests: a mode change (stored as the player's choice), then a size
  // (only in window mode, when not maximised, and not the same size again after the player
  // resized the window by hand).
  void ApplyScreenRequest();
  void Present();
  bool vsync() const { return vsync_; }

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  void UpdateScreenState();
  void SetFullScreen(bool fullScreen);
  bool TakesSize(int32_t width, int32_t height);

  std::unique_ptr<Impl> impl_;
  bool vsync_ = false;
};
