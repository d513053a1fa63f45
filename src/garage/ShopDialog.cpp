/*
 * Opens the purchase question with its text, then closes it and shows the refusal panel when the
 * purchase did not succeed.
 */
#include "garage/ShopDialog.h"

#include "hud/CoinFormat.h"
#include "state/Wallet.h"

void ShopDialog::Ask(std::string_view item, int32_t price) const {
  SetText(question, "Buy " + std::string(item) + " for " + FormatCoins(price) + "?");
  Show(confirm, true);
}

void ShopDialog::Answer(bool bought) const {
  Show(confirm, false);
  if (!bought) Show(notEnoughMoney, true);
}

void ShopDialog::ShowCoins() const {
  Wallet::Get().Show(coins);
}
