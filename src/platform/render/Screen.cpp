/*
 * Holds the window's state in one shared record, with wishes kept apart from facts.
 * setFullScreen() and SetResolution() only fill the pending request, which TakeRequest() hands
 * over. The getters change only once the matching setter, such as SetFullScreenState(), reports
 * what the window really got.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct State {
  int32_t width = 1280;
  int32_t height = 720;
  float pixelsPerPoint = 1.0f;
  SafeArea safeArea;
  bool fullScreen = false;
  std::vector<Resolution> resolutions{{1280, 720, 60}};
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

float Screen::pixelsPerPoint() {
  return state().pixelsPerPoint;
}

SafeArea Screen::safeArea() {
  return state().safeArea;
}

bool Screen::fullScreen() {
  return state().fullScreen;
}

void Screen::setFullScreen(bool fullScreen) {
  state().request.fullScreen = fullScreen;
}

void Screen::SetResolution(int32_t width, int32_t height, bool /*fullScreen*/) {
  // A width of 0 in a request means no size was asked for, so such sizes are dropped.
  if (width <= 0 || height <= 0) return;
  state().request.width = width;
  state().request.height = height;
}

const std::vector<Resolution>& Screen::resolutions() {
  return state().resolutions;
}

Screen::Request Screen::TakeRequest() {
  // Taking also clears, so a request is handed over once; of several calls in between, the last
  // value wins.
  return std::exchange(state().request, Request{});
}

void Screen::SetDrawableSize(int32_t width, int32_t height) {
  // Each side is checked alone: 0 × 600 keeps the old width and sets height 600.
  if (width > 0) state().width = width;
  if (height > 0) state().height = height;
}

void Screen::SetPixelsPerPoint(float pixels) {
  if (pixels > 0.0f) state().pixelsPerPoint = pixels;
}

// An inset is never negative.
void Screen::SetSafeArea(SafeArea area) {
  const auto clean = [](float inset) {
    // NaN and infinity become 0, as does -3.
    return std::isfinite(inset) ? std::max(inset, 0.0f) : 0.0f;
  };
  state().safeArea = {clean(area.left), clean(area.right), clean(area.top), clean(area.bottom)};
}

void Screen::SetFullScreenState(bool fullScreen) {
  state().fullScreen = fullScreen;
}

void Screen::SetResolutions(std::vector<Resolution> modes) {
  // unique() drops only neighbouring duplicates, so the sort must come first.
  std::sort(modes.begin(), modes.end());
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  state().resolutions = std::move(modes);
}
