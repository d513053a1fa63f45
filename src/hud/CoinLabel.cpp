#include "hud/CoinLabel.h"

#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<CoinLabel> registration("CoinLabel", [](auto& type) {
  type.Field("prefix", &CoinLabel::prefix)
      .Field("amount", &CoinLabel::amount)
      .Field("suffix", &CoinLabel::suffix);
});

}  // namespace

void CoinLabel::Awake() {
  if (Text* text = sceneObject().GetComponent<Text>()) {
    text->setText(prefix + FormatCoins(amount) + suffix);
  }
}
