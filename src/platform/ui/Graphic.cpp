#include "platform/ui/Graphic.h"

uint32_t Graphic::PackedColor(const UiRect& rect, const Color& base) const {
  return DrawList::Pack(
      {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * rect.alpha});
}
