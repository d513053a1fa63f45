/*
 * Computes a graphic's final colour: a tinted channel of 0.4 with `lift` 0.5 becomes 0.7.
 */
#include "platform/ui/Graphic.h"

uint32_t Graphic::PackedColor(const UiRect& rect, const Color& base) const {
  const auto lit = [&](float c, float t) { return c * t + (1.0f - c * t) * lift; };
  return DrawList::Pack({lit(base.r, tint.r), lit(base.g, tint.g), lit(base.b, tint.b),
                         base.a * tint.a * rect.alpha});
}
