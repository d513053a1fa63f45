/*
 * Keeps the label under each shop colour in step with the saved keys. Enabling looks up the key
 * names for the selected car and forgets what was shown; each update then reads the keys and
 * rewrites only the tags whose standing differs.
 */
#include "menu/ColourSwatches.h"

#include "garage/CarGarage.h"
#include "hud/CoinFormat.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<ColourSwatches> registration(
    "ColourSwatches",
    "Tags each colour of the colour shop \"In use\", \"Owned\" or with its price.", [](auto& type) {
      type.Field("tags", &ColourSwatches::tags, "The tag under each colour, by colour index.")
          .Field("shop", &ColourSwatches::shop, "The colour shop whose price a colour costs.");
    });

}  // namespace

void ColourSwatches::OnEnable() {
  // No colour is ever judged Unknown, so the first pass writes every tag present.
  shown_.assign(tags.size(), Standing::Unknown);
  // The key is fixed here for the car selected now; another car's colour is followed only after
  // the next enable.
  wornKey_ = car_garage::ColourKey(car_garage::Selected());
  ownedKeys_.clear();
  for (size_t i = 0; i < tags.size(); ++i)
    ownedKeys_.push_back(keys::carisBought(static_cast<int32_t>(i)));
  ShowChanges();
}

// A look-up per colour in memory; a tag is written only when its colour's standing changed.
void ColourSwatches::Update() {
  ShowChanges();
}

ColourSwatches::Standing ColourSwatches::StandingOf(int32_t colour) const {
  // Tested before ownership, so the worn colour reads as in use even when it is also owned.
  if (colour == inUse_) return Standing::InUse;
  const keys::IntKey owned{ownedKeys_[static_cast<size_t>(colour)]};
  return owned.Get() != 0 ? Standing::Owned : Standing::ForSale;
}

void ColourSwatches::ShowChanges() {
  const CameraMainMenu* prices = shop.get();
  inUse_ = keys::IntKey{wornKey_}.Get();
  // The second bound covers tags added since enabling, which have no remembered standing or owned
  // key yet.
  for (size_t i = 0; i < tags.size() && i < shown_.size(); ++i) {
    const Standing now = StandingOf(static_cast<int32_t>(i));
    if (now == shown_[i]) continue;
    shown_[i] = now;
    Text* tag = tags[i].get();
    if (!tag) continue;
    switch (now) {
      case Standing::InUse:
        tag->setText("In use");
        break;
      case Standing::Owned:
        tag->setText("Owned");
        break;
      default:
        tag->setText(prices ? FormatCoins(prices->carsettings.price) : "");
        break;
    }
  }
}
