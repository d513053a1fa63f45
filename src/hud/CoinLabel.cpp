/*
 * Composes the text in Awake from the registered fields, so changing prefix, amount or suffix
 * afterwards leaves the label as it was.
 */
#include "hud/CoinLabel.h"

#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<CoinLabel> registration(
    "CoinLabel",
    "Writes a fixed amount of coins, with words around it, into the text on its object: a price, a "
    "promised reward.",
    [](auto& type) {
      type.Field("prefix", &CoinLabel::prefix, "Words before the amount.")
          .Field("amount", &CoinLabel::amount, "The number of coins shown.")
          .Field("suffix", &CoinLabel::suffix, "Words after the amount.");
    });

}  // namespace

void CoinLabel::Awake() {
  if (Text* text = sceneObject().GetComponent<Text>()) {
    // FormatCoins supplies the coin glyph and a space itself, so the prefix needs no coin.
    text->setText(prefix + FormatCoins(amount) + suffix);
  }
}
