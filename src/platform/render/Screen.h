#pragma once

#include <cstdint>

// The drawable's size in pixels and the window mode. The window keeps it current; headless runs
// keep the 1280 × 720 they start with. A resolution request is carried out by the window at the
// start of the next frame.
class Screen {
 public:
  static int32_t width();
  static int32_t height();
  static bool fullScreen();
  static void setFullScreen(bool fullScreen);
  static void SetResolution(int32_t width, int32_t height, bool fullScreen);

  // For the window: the size it got, and the request it has yet to carry out.
  struct Request {
    int32_t width = 0;
    int32_t height = 0;
    bool fullScreen = false;
    bool pending = false;
  };
  static void SetDrawableSize(int32_t width, int32_t height);
  static Request TakeRequest();
};
