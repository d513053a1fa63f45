/*
 * Turns an amount into display text with locale-grouped digits; CoinText falls back on FormatCoins
 * when the label's icon field is not the coin.
 */
#include "hud/CoinFormat.h"

#include "platform/app/Locale.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Text.h"

std::string FormatCoins(int32_t amount) {
  std::string text(IconGlyph(Icon::Coin));
  text += ' ';
  text += locale::Grouped(amount);
  return text;
}

std::string CoinText(const Text& label, int32_t amount, const CoinWording& wording) {
  const bool ledByIcon = label.icon == Icon::Coin;
  return wording.prefix + (ledByIcon ? locale::Grouped(amount) : FormatCoins(amount)) +
         wording.suffix;
}
