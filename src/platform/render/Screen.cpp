#include "platform/render/Screen.h"

#include <utility>

namespace {

struct State {
  int32_t width = 1280;
  int32_t height = 720;
  bool fullScreen = false;
  Screen::Request request;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

int32_t Screen::width() {
  return state().width;
}

int32_t Screen::height() {
  return state().height;
}

bool Screen::fullScreen() {
  return state().fullScreen;
}

void Screen::setFullScreen(bool fullScreen) {
  SetResolution(0, 0, fullScreen);
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen) {
  state().request = {width, height, fullScreen, true};
  state().fullScreen = fullScreen;
}

void Screen::SetDrawableSize(int32_t width, int32_t height) {
  if (width > 0) state().width = width;
  if (height > 0) state().height = height;
}

Screen::Request Screen::TakeRequest() {
  return std::exchange(state().request, Request{});
}
