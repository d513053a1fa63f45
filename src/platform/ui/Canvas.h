#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

// The root of a UI: it covers the screen's safe area and scales its content from a reference
// resolution in CSS pixels (the screen's physical size, whatever its density), matching the
// width, the height or a blend of both (0 = width, 1 = height). A screen smaller than the
// reference scales the design down no further than `minimumScale` CSS pixels per unit, so that
// text and touch targets stay the size a finger and an eye need on a phone: the layout then has
// less room in units, down to 960 × 540 on a 640 × 360 phone. Canvases draw in `sortingOrder`,
// lowest first.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  float minimumScale = 2.0f / 3.0f;  // a caption's 18 units draw at 12 CSS pixels
  int32_t sortingOrder = 0;

  // Pixels per canvas unit on a drawable of the given size.
  float ScaleFor(glm::vec2 screen) const;
  // The screen's safe area in canvas units (the whole screen where nothing cuts into it).
  UiRect ScreenRect(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};
