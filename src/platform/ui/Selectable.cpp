#include "platform/ui/Selectable.h"

void Selectable::LateUpdate() {
  if (Graphic* graphic = targetGraphic.get()) {
    graphic->tint = !interactable ? disabledColor : pressed() ? pressedColor : normalColor;
  }
}

void Selectable::OnDisable() {
  pressedBy_ = 0;
  if (Graphic* graphic = targetGraphic.get()) graphic->tint = normalColor;
}
