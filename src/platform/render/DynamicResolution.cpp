/*
 * Divides each frame's time by its target, keeps the ratios in a ring and, once that is full, lets
 * their median pick a lower, higher, trial or unchanged scale. Next settles a pending trial before
 * it looks at the ordinary thresholds. Its scale changes all pass through MoveTo, which empties
 * the window.
 */
#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kLargestStep = 1.25f;  // of a raise; a lowering may halve the scale

// On the grid of quanta, below or above `scale` (a hair of rounding either way stays put).
float QuantisedDown(float scale) {
  return std::floor(scale / DynamicResolution::kQuantum + 1e-3f) * DynamicResolution::kQuantum;
}

float QuantisedUp(float scale) {
  return std::ceil(scale / DynamicResolution::kQuantum - 1e-3f) * DynamicResolution::kQuantum;
}

}  // namespace

float DynamicResolution::Next(double seconds, double targetSeconds, Limits limits) {
  limits.floor = std::min(limits.floor, limits.ceiling);
  if (scale_ < limits.floor || scale_ > limits.ceiling) {
    MoveTo(std::clamp(scale_, limits.floor, limits.ceiling));
  }
  // The lower bound keeps a zero target from dividing by zero.
  recent_[count_ % kWindow] = static_cast<float>(seconds / std::max(targetSeconds, 1e-6));
  if (++count_ < kWindow) return scale_;
  const float median = Median();
  // The trial began with an empty window, so its verdict waits for seven more frames.
  if (beforeProbe_ > 0.0f) {
    const float held = std::exchange(beforeProbe_, 0.0f);
    if (median > kHolding) {
      probeWait_ = std::min(probeWait_ * 2, kLongestProbe);
      MoveTo(held);
      return scale_;
    }
    probeWait_ = kFirstProbe;
  }
  if (median > kSlow) {
    MoveTo(Lowered(median, limits));
  } else if (median < kSpare) {
    MoveTo(Raised(median, limits));
  } else if (median <= kHolding) {
    AtTarget(limits);
  } else {
    // Slightly over target breaks the run that earns a trial.
    framesAtTarget_ = 0;
  }
  return scale_;
}

void DynamicResolution::Reset(float scale) {
  scale_ = scale;
  count_ = 0;
  beforeProbe_ = 0.0f;
  framesAtTarget_ = 0;
  probeWait_ = kFirstProbe;
}

float DynamicResolution::Median() const {
  // Sorting a copy keeps the ring's oldest-first order.
  std::array<float, kWindow> sorted = recent_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  return sorted[kWindow / 2];
}

// A new scale starts a new window: the frames drawn at the old one say nothing of it.
void DynamicResolution::MoveTo(float scale) {
  // At a limit the window stays full, so the next frame is judged at once.
  if (scale == scale_) return;
  scale_ = scale;
  count_ = 0;
  framesAtTarget_ = 0;
}

float DynamicResolution::Lowered(float median, const Limits& limits) const {
  // Median 1.7 at scale 1: the root of 0.85 / 1.7 is 0.707, rounded down to 0.7.
  const float wanted = scale_ * std::max(std::sqrt(kAim / median), 0.5f);
  return std::clamp(std::min(QuantisedDown(wanted), scale_ - kQuantum), limits.floor,
                    limits.ceiling);
}

float DynamicResolution::Raised(float median, const Limits& limits) const {
  const float wanted = scale_ * std::min(std::sqrt(kAim / median), kLargestStep);
  return std::clamp(QuantisedUp(wanted), limits.floor, limits.ceiling);
}

void DynamicResolution::AtTarget(const Limits& limits) {
  if (scale_ >= limits.ceiling || ++framesAtTarget_ < probeWait_) return;
  // From 0.8 the trial wants 0.88, or 35.2 quanta, and rounds up to 0.9.
  const float raised = std::clamp(QuantisedUp(scale_ * kProbeStep), limits.floor, limits.ceiling);
  beforeProbe_ = scale_;
  MoveTo(raised);
}
