/*
 * Shows and hides a purchase dialog's parts: Ask fills in and opens the question, and Answer
 * closes it, reporting a lack of money on refusal.
 */
#include "platform/vehicle/ShopDialog.h"

#include "platform/ui/CoinFormat.h"
#include "platform/ui/CoinPurse.h"

void ShopDialog::Ask(std::string_view item, int32_t price) const {
  SetText(question, "Buy " + std::string(item) + " for " + FormatCoins(price) + "?");
  Show(confirm, true);
}

void ShopDialog::Answer(bool bought) const {
  Show(confirm, false);
  if (!bought) Show(notEnoughMoney, true);
}

void ShopDialog::ShowCoins() const {
  if (CoinPurse* purse = CoinPurse::Current()) purse->Show(coins, {});
}
