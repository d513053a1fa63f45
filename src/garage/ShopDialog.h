#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// What a garage shop shows around a purchase: the question before it spends coins, and the same
// "not enough money" panel the colour shop answers with.
struct ShopDialog {
  Ref<SceneObject> confirm;  // the question with its Buy and Cancel buttons
  Ref<Text> question;
  Ref<SceneObject> notEnoughMoney;
  Ref<Text> coins;  // the balance shown inside the shop, kept up to date by the purse

  // "Buy the Saloon for 6,000 $?"
  void Ask(std::string_view item, int32_t price) const;
  // Closes the question; when the coins fell short, shows the refusal instead.
  void Answer(bool bought) const;
  // Hands the shop's balance label to the purse, which rewrites it with every change.
  void ShowCoins() const;
};

template <>
struct RecordFields<ShopDialog> {
  static constexpr std::tuple list{
      RecordField{"confirm", &ShopDialog::confirm, "The question with its Buy and Cancel buttons."},
      RecordField{"question", &ShopDialog::question,
                  "The question's text (\"Buy the Saloon for 6,000 $?\")."},
      RecordField{"notEnoughMoney", &ShopDialog::notEnoughMoney,
                  "Shown instead when the coins fall short."},
      RecordField{"coins", &ShopDialog::coins, "The balance shown inside the shop."}};
};
