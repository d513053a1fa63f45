/*
 * Works out how many pixels one canvas unit covers and which part of the screen the layout may
 * use, and keeps the canvas registered with the world's UiSystem while it is enabled. ScreenRect
 * takes its scale from ScaleFor, so the rectangle and its transform agree.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

float Canvas::ScaleFor(glm::vec2 screen) const {
  const float ratio = Screen::pixelsPerPoint();
  // Sizes below 1 are raised to 1, so the logarithms stay finite for an empty drawable or a zero
  // reference.
  const glm::vec2 css = glm::max(screen / ratio, glm::vec2(1.0f));
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
  const float byWidth = std::log2(css.x / reference.x);
  const float byHeight = std::log2(css.y / reference.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms weighs ratios evenly: twice the reference width and half its height give 1
  // and -1, which a match of 0.5 blends to 0, a scale of 1, where a plain average would give 1.25.
  const float cssScale = std::exp2(byWidth + (byHeight - byWidth) * match);
  // The minimum applies before the ratio, since it counts CSS pixels and not drawable pixels.
  return std::max(cssScale, minimumScale) * ratio;
}

UiRect Canvas::ScreenRect(glm::vec2 screen) const {
  const float scale = ScaleFor(screen);
  const float ratio = Screen::pixelsPerPoint();
  const SafeArea safe = Screen::safeArea();
  UiRect rect;
  rect.toScreen = glm::mat3(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1));
  rect.max = screen / scale;
  // Insets wider than the screen leave it whole rather than turn it inside out.
  const glm::vec2 low = glm::vec2(safe.left, safe.bottom) * ratio / scale;
  // An inset of 20 at ratio 2 and scale 4 takes 10 units off its side.
  const glm::vec2 high = rect.max - glm::vec2(safe.right, safe.top) * ratio / scale;
  if (low.x < high.x && low.y < high.y) {
    rect.min = low;
    rect.max = high;
  }
  return rect;
}

void Canvas::OnEnable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Add(this);
}

void Canvas::OnDisable() {
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Remove(this);
}

namespace {

const ComponentRegistration<Canvas> registration(
    "Canvas",
    "The root of a UI: covers the screen and scales its content from a reference resolution.",
    [](auto& type) {
      type.Field("referenceResolution", &Canvas::referenceResolution,
                 "The screen size the layout is made for, in canvas units.")
          .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
                 "Scales by the width (0), the height (1) or a blend of both.")
          .Field("minimumScale", &Canvas::minimumScale,
                 "Fewest CSS pixels per canvas unit on a small screen, so text and targets stay "
                 "usable.")
          .Field("sortingOrder", &Canvas::sortingOrder, "Canvases draw lowest first.");
    });

}  // namespace
