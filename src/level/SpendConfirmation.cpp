/*
 * Sends a shop purchase straight to the game manager or keeps it in `pending_` behind a question.
 * BuyFuel and BuyCans pair the price the manager would take with a closure that makes the
 * purchase; Buy weighs that price against the balance and runs or stores the closure. Confirm and
 * Cancel both close the panel and empty `pending_`.
 */
#include "level/SpendConfirmation.h"

#include <string>
#include <utility>

#include "hud/CoinFormat.h"
#include "manager/Gamemanager.h"
#include "platform/engine/ComponentRegistry.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<SpendConfirmation> registration(
    "SpendConfirmation",
    "The level's fuel shop asks before a purchase that would take more than a share of the "
    "player's coins.",
    [](auto& type) {
      using S = SpendConfirmation;
      type.Field("panel", &S::panel, "The question, a modal panel over the shop.")
          .Field("question", &S::question, "Names what the purchase takes of what the player has.")
          .Field("askAboveShare", &S::askAboveShare,
                 "Share of the coins above which a purchase asks first (0.5: half).")
          .Operation(
              "BuyFuel", &S::BuyFuel,
              "Buys the tank of the given price, asking first when it costs too much of the coins.")
          .Operation("BuyCans", &S::BuyCans,
                     "Buys the given number of gasoline cans, asking first when they cost too much "
                     "of the coins.")
          .Operation("Confirm", &S::Confirm, "Goes ahead with the purchase asked about.")
          .Operation("Cancel", &S::Cancel, "Drops the purchase asked about.");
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
  // Without a price the purchase would be refused, so it runs at once for the manager to say why.
  // With 400 coins and a share of 0.5 the limit is 200: a 150 tank is bought directly, a 250 tank
  // asks.
  if (!spend || static_cast<float>(*spend) <= askAboveShare * static_cast<float>(balance)) {
    return purchase();
  }
  pending_ = std::move(purchase);
  SetText(question, "Spend " + FormatCoins(*spend) + " of your " + FormatCoins(balance) + "?");
  Show(panel, true);
}

void SpendConfirmation::Confirm() {
  Show(panel, false);
  // The exchange empties `pending_` before the purchase runs, so a second Confirm finds nothing to
  // buy.
  if (auto purchase = std::exchange(pending_, {})) purchase();
}

void SpendConfirmation::Cancel() {
  Show(panel, false);
  pending_ = {};
}
