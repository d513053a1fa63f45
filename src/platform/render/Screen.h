#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// The edges of the screen that notches and rounded corners take, in CSS pixels.
struct SafeArea {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// One of the display's modes.
struct Resolution {
  int32_t width = 0;
  int32_t height = 0;
  int32_t refreshRate = 0;  // Hz; 0 when the display does not say

  auto operator<=>(const Resolution&) const = default;
};

// The drawable's size in pixels, its density (pixelsPerPoint: a window point is a CSS pixel in
// the browser and the desktop's logical pixel elsewhere), the safe area (in points), the window
// mode and the display's modes. The window keeps them
// current; headless runs keep the 1280 × 720 window mode they start with and list that one mode.
//
// The window mode is the player's choice: F11 flips it through setFullScreen(), and the window
// remembers it in the preferences store under "screen.fullScreen" (int 0/1) and opens in it on
// the next run. A resolution request from game code, SetResolution(width, height, fullScreen),
// sets the window's size only while the window is in window mode and not maximised, and never
// changes the mode: its fullScreen argument is not followed. The window carries requests out at
// the start of the next frame; fullScreen() reports the mode the window is really in.
class Screen {
 public:
  static int32_t width();
  static int32_t height();
  // Drawable pixels per window point: above 1 on a high-density screen (a phone's
  // devicePixelRatio), where half the points is still a sharp enough 3D scene.
  static float pixelsPerPoint();
  static SafeArea safeArea();
  static bool fullScreen();
  static void setFullScreen(bool fullScreen);
  static void SetResolution(int32_t width, int32_t height, bool fullScreen);
  // Distinct and ascending (by width, then height, then refresh rate).
  static const std::vector<Resolution>& resolutions();

  // For the window: the requests it has yet to carry out, and what it got.
  struct Request {
    int32_t width = 0;  // 0: no size asked for
    int32_t height = 0;
    std::optional<bool> fullScreen;  // a mode asked for
  };
  static Request TakeRequest();
  static void SetDrawableSize(int32_t width, int32_t height);
  static void SetPixelsPerPoint(float pixels);
  static void SetSafeArea(SafeArea area);
  static void SetFullScreenState(bool fullScreen);
  static void SetResolutions(std::vector<Resolution> modes);
};
