#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/render/DrawList.h"
#include "platform/ui/InheritedField.h"
#include "platform/ui/UiRect.h"

// Something the UI draws: an image or a text. A graphic that is a raycast target catches
// pointers for the widget on its object or above it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // The colour a widget's state lays over this graphic (pressed, disabled); white when none.
  Color tint = Color::white();
  // How far a widget's highlight moves the colour toward white (0 none … 1 white).
  float lift = 0.0f;

  virtual void Build(DrawList& list, const UiRect& rect, float canvasScale) const = 0;

 protected:
  // `color` × `tint`, lifted toward white by `lift`, × the groups' alpha, packed.
  uint32_t PackedColor(const UiRect& rect, const Color& base) const;
};
