#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// The level's fuel shop asks before a purchase that would take more than a share of the
// player's coins (by default half): one tap should not spend most of a low balance. A purchase
// under that share, or one the shop would refuse anyway (a full tank, too few coins), goes
// straight to the game manager, which tells the player as it always does.
class SpendConfirmation : public Component {
 public:
  Ref<SceneObject> panel;  // the question, a modal panel over the shop
  Ref<Text> question;      // names what the purchase takes of what the player has
  float askAboveShare = 0.5f;

  // The shop's buttons: a tank (its price, as fillfueltankbtn takes it) and a pack of cans.
  void BuyFuel(int32_t price);
  void BuyCans(int32_t count);
  // The question's buttons.
  void Confirm();
  void Cancel();

 private:
  void Buy(std::optional<int32_t> spend, std::function<void()> purchase);

  std::function<void()> pending_;
};
