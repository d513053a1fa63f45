#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/render/DynamicResolution.h"

namespace {

constexpr double kTarget = 1.0 / 60.0;
constexpr DynamicResolution::Limits kLimits{0.25f, 1.0f};

// A frame's time as a function of the scale it was drawn at: `fixed` of the target that no
// scale changes, plus the pixels' share, which goes with the square of the scale.
struct Renderer {
  double fixed = 0.1;
  double pixelsAtFull = 1.0;  // the pixels' cost at scale 1, in targets
  double atLeast = 0.0;       // a frame loop that never finishes sooner (vsync, a browser)

  double Seconds(float scale) const {
    return std::max(atLeast, fixed + pixelsAtFull * scale * scale) * kTarget;
  }
};

struct Scales {
  std::vector<float> scales;  // the scale of every frame
  float last() const { return scales.back(); }
  // Frames from `from` on drawn at another scale than the last.
  size_t AwayFromLastFrom(size_t from) const {
    size_t away = 0;
    for (size_t i = from; i < scales.size(); ++i) away += scales[i] != last();
    return away;
  }
  // How often the scale changed in frames [from, end).
  int ChangesFrom(size_t from) const {
    int changes = 0;
    for (size_t i = from + 1; i < scales.size(); ++i) changes += scales[i] != scales[i - 1];
    return changes;
  }
};

Scales Play(const Renderer& renderer, int frames, float start = 1.0f,
            DynamicResolution::Limits limits = kLimits) {
  DynamicResolution controller;
  controller.Reset(start);
  Scales run;
  float scale = start;
  for (int i = 0; i < frames; ++i) {
    run.scales.push_back(scale);
    scale = controller.Next(renderer.Seconds(scale), kTarget, limits);
  }
  return run;
}

struct Case {
  std::string name;
  Renderer renderer;
  float start;
  float lowest, highest;  // where the scale ends
};

// Frame times that a scale explains -> the scale the controller settles on.
TEST(DynamicResolution, SettlesWhereTheFrameRateHoldsItsTarget) {
  const std::vector<Case> cases{
      // A GPU with room to spare stays at full resolution.
      {"fast", {0.1, 0.3}, 1.0f, 1.0f, 1.0f},
      // Twice the target at full size: about 0.6 of the pixels per axis holds it.
      {"twice too slow", {0.1, 1.9}, 1.0f, 0.5f, 0.7f},
      // The browser's 8 fps at a pixel ratio of 2.6: far down, within the floor.
      {"seven times too slow", {0.1, 7.4}, 1.0f, 0.25f, 0.36f},
      // Started low on a fast machine: back up to full size.
      {"started low", {0.1, 0.5}, 0.25f, 1.0f, 1.0f},
      // Hopelessly slow: the floor, never below it.
      {"slower than the floor", {1.5, 8.0}, 1.0f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    const Scales run = Play(c.renderer, 1200, c.start);
    EXPECT_GE(run.last(), c.lowest) << c.name;
    EXPECT_LE(run.last(), c.highest) << c.name;
    // Settled: over the last ten seconds at one scale but for the odd blind step up.
    EXPECT_LE(run.AwayFromLastFrom(600), 30u) << c.name;
    EXPECT_LE(run.ChangesFrom(600), 2) << c.name;
    const bool onALimit = run.last() == kLimits.floor || run.last() == kLimits.ceiling;
    EXPECT_TRUE(onALimit || c.renderer.Seconds(run.last()) <= kTarget * 1.05) << c.name;
  }
}

// Where frames never come sooner than the target (a browser's frame loop), the scale still finds
// its way up, and a step that misses the target is taken back and tried ever more rarely.
TEST(DynamicResolution, ProbesUpBehindAFrameLoopThatHidesTheSpareTime) {
  const Renderer browser{0.05, 1.6, 1.0};  // holds the target up to a scale of about 0.77
  const Scales run = Play(browser, 60 * 60, 0.25f);
  EXPECT_GE(run.last(), 0.7f);
  EXPECT_LE(run.last(), 0.8f);
  // Over the last half minute a probe at most every eight seconds, each taken back.
  EXPECT_LE(run.ChangesFrom(60 * 30), 2 * (30 / 8 + 1));
  const std::set<float> seen(run.scales.begin() + 60 * 30, run.scales.end());
  EXPECT_LE(seen.size(), 2u) << "only the scale that holds and the one tried above it";
}

// One slow frame (a scene load, a shader compiled) moves nothing; a few in a row do.
TEST(DynamicResolution, OneHitchMovesNothing) {
  DynamicResolution controller;
  controller.Reset(1.0f);
  const double fine = 0.8 * kTarget;
  for (int i = 0; i < 30; ++i) controller.Next(fine, kTarget, kLimits);
  for (int gap : {3, 1}) {
    controller.Next(20 * kTarget, kTarget, kLimits);
    for (int i = 0; i < gap; ++i) EXPECT_EQ(controller.Next(fine, kTarget, kLimits), 1.0f);
  }
  float scale = 1.0f;
  for (size_t i = 0; i < DynamicResolution::kWindow; ++i) {
    scale = controller.Next(3 * kTarget, kTarget, kLimits);
  }
  EXPECT_LT(scale, 1.0f);
}

// The limits move with the quality level and the window: the scale follows at once.
TEST(DynamicResolution, KeepsToLimitsThatChange) {
  DynamicResolution controller;
  controller.Reset(1.0f);
  EXPECT_EQ(controller.Next(kTarget, kTarget, {0.5f, 0.75f}), 0.75f);
  EXPECT_EQ(controller.Next(kTarget, kTarget, {0.8f, 0.9f}), 0.8f);
  EXPECT_EQ(controller.Next(kTarget, kTarget, {1.0f, 1.0f}), 1.0f);
  // A floor over the ceiling (a multisampled level allows one scale only) is the ceiling.
  EXPECT_EQ(controller.Next(kTarget, kTarget, {1.0f, 0.5f}), 0.5f);
}

}  // namespace
