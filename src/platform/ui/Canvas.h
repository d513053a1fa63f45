#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

// The root of a UI: it covers the screen and scales its content from a reference resolution,
// matching the width, the height or a blend of both (0 = width, 1 = height). Canvases draw in
// `sortingOrder`, lowest first.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int32_t sortingOrder = 0;

  // Pixels per canvas unit on a drawable of the given size.
  float ScaleFor(glm::vec2 screen) const;
  // The whole screen in canvas units.
  UiRect ScreenRect(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};
