#include "level/SpendConfirmation.h"

#include <string>
#include <utility>

#include "hud/CoinFormat.h"
#include "manager/Gamemanager.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<SpendConfirmation> registration("SpendConfirmation", [](auto& type) {
  using S = SpendConfirmation;
  type.Field("panel", &S::panel)
      .Field("question", &S::question)
      .Field("askAboveShare", &S::askAboveShare)
      .Operation("BuyFuel", &S::BuyFuel)
      .Operation("BuyCans", &S::BuyCans)
      .Operation("Confirm", &S::Confirm)
      .Operation("Cancel", &S::Cancel);
});

}  // namespace

void SpendConfirmation::BuyFuel(int32_t price) {
  Gamemanager* manager = Gamemanager::Instance.get();
  if (!manager) return;
  Buy(manager->FuelSpend(price), [manager, price] { manager->fillfueltankbtn(price); });
}

void SpendConfirmation::BuyCans(int32_t count) {
  Gamemanager* manager = Gamemanager::Instance.get();
  if (!manager) return;
  Buy(manager->CanSpend(count), [manager, count] { manager->cangazcharge(count); });
}

void SpendConfirmation::Buy(std::optional<int32_t> spend, std::function<void()> purchase) {
  const int32_t balance = Wallet::Get().Balance();
  if (!spend || static_cast<float>(*spend) <= askAboveShare * static_cast<float>(balance)) {
    return purchase();
  }
  pending_ = std::move(purchase);
  if (Text* text = question.get()) {
    text->setText("Spend " + FormatCoins(*spend) + " of your " + FormatCoins(balance) + "?");
  }
  Show(panel, true);
}

void SpendConfirmation::Confirm() {
  Show(panel, false);
  if (auto purchase = std::exchange(pending_, {})) purchase();
}

void SpendConfirmation::Cancel() {
  Show(panel, false);
  pending_ = {};
}
