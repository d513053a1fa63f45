/*
 * Holds a plain colour value with exact comparison, a few constants and a component-wise blend.
 */
#pragma once

// RGBA, each component from 0 to 1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  bool operator==(const Color&) const = default;

  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// From `a` (t = 0) to `b` (t = 1).
constexpr Color Lerp(const Color& a, const Color& b, float t) {
  // Alpha is blended like the rest. `t` is not clamped: going from 0 to 1 with t = 2 gives 2.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
