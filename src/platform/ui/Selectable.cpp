#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {

constexpr float kPressFlashSeconds = 0.12f;

}  // namespace

void Selectable::FlashPressed() {
  pressedFlash_ = kPressFlashSeconds;
}

void Selectable::LateUpdate() {
  pressedFlash_ = std::max(0.0f, pressedFlash_ - Time::unscaledDeltaTime());
  if (!graphicSought_) {
    graphicSought_ = true;
    if (!targetGraphic) targetGraphic = sceneObject().GetComponent<Graphic>();
  }
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  if (!interactable) {
    graphic->tint = disabledColor;
  } else if (pressed()) {
    graphic->tint = pressedColor;
  } else {
    graphic->tint = hovered_ || focused_ ? highlightedColor : normalColor;
  }
}

void Selectable::OnDisable() {
  pressedBy_ = 0;
  pressedFlash_ = 0.0f;
  hovered_ = focused_ = false;
  if (Graphic* graphic = targetGraphic.get()) graphic->tint = normalColor;
}
