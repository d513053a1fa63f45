/*
 * Joins the coin glyph, a space and the grouped digits.
 */
#include "platform/ui/CoinFormat.h"

#include "platform/app/Locale.h"
#include "platform/ui/Icon.h"

std::string FormatCoins(int32_t amount) {
  std::string text(IconGlyph(Icon::Coin));
  text += ' ';
  text += locale::Grouped(amount);
  return text;
}
