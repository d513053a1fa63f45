#include "platform/vehicle/ShopDialog.h"

#include "platform/app/Locale.h"
#include "platform/engine/Prefs.h"

void ShopDialog::Ask(std::string_view item, int32_t price) const {
  SetText(question, "Buy " + std::string(item) + " for " + PriceText(price) + "?");
  Show(confirm, true);
}

void ShopDialog::Answer(bool bought) const {
  Show(confirm, false);
  if (!bought) Show(notEnoughMoney, true);
  ShowCoins();
}

void ShopDialog::ShowCoins() const {
  const Prefs* prefs = Prefs::Current();
  SetText(coins, locale::Grouped(prefs ? prefs->GetInt("Coins") : 0));
}

std::string PriceText(int32_t price) {
  return locale::Grouped(price) + " $";
}
