/*
 * Fills the texts and switches the panels around a purchase; the caller does the buying between
 * Ask and Answer, and Answer rereads the balance afterwards.
 */
#include "platform/vehicle/ShopDialog.h"

#include "platform/engine/Prefs.h"
#include "platform/ui/CoinFormat.h"

void ShopDialog::Ask(std::string_view item, int32_t price) const {
  SetText(question, "Buy " + std::string(item) + " for " + FormatCoins(price) + "?");
  Show(confirm, true);
}

void ShopDialog::Answer(bool bought) const {
  Show(confirm, false);
  if (!bought) Show(notEnoughMoney, true);
  ShowCoins();
}

void ShopDialog::ShowCoins() const {
  const Prefs* prefs = Prefs::Current();
  // Without a current Prefs the balance reads as zero.
  SetText(coins, FormatCoins(prefs ? prefs->GetInt("Coins") : 0));
}
