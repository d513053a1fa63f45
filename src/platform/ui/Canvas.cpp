#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

float Canvas::ScaleFor(glm::vec2 screen) const {
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
  const float byWidth = std::log2(std::max(screen.x, 1.0f) / reference.x);
  const float byHeight = std::log2(std::max(screen.y, 1.0f) / reference.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiRect Canvas::ScreenRect(glm::vec2 screen) const {
  const float scale = ScaleFor(screen);
  UiRect rect;
  rect.toScreen = glm::mat3(glm::vec3(scale, 0, 0), glm::vec3(0, scale, 0), glm::vec3(0, 0, 1));
  rect.min = glm::vec2(0.0f);
  rect.max = screen / scale;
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
          .Field("sortingOrder", &Canvas::sortingOrder, "Canvases draw lowest first.");
    });

}  // namespace
