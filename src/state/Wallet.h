#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hud/CoinFormat.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The one owner of "Coins", the player's money. Every change goes through it: level awards,
// rewarded videos, daily rewards and the developer's bonus earn; fuel, cans, colours, cars,
// parts, upgrades and "Show me" buy. The balance never goes below 0 and saturates instead of
// overflowing. A purchase the balance cannot cover is refused with nothing written (the caller
// tells the player its own way); one that goes through lands with its goods in one transaction
// at the end of its frame. Every coin label of the scene shows the balance through it (Show) and
// is rewritten in the same call as each change, so none is ever a frame behind.
class Wallet {
 public:
  // The game's wallet.
  static Wallet& Get();

  int32_t Balance() const;
  // Adds `amount` (nothing for 0 or less), saturating at the top of the range.
  void Earn(int32_t amount);
  bool Buy(int32_t price, const std::function<void()>& goods);
  // Takes `price` for something kept only in memory (or written by the caller in this frame).
  bool Spend(int32_t price);
  void Show(const Ref<Text>& label, const CoinWording& wording = {});
  // Rewrites every label from the save, after something wrote "Coins" behind the wallet's back
  // (a wipe of the save).
  void ShowAgain();
  // Once a frame: rewrites the labels when the save's balance is no longer the one they show (a
  // save read again after it could not be, a wipe). One lookup when nothing changed.
  void CatchUp();

  // A coin label on screen now, with what it should read for the balance: cheap enough to look
  // at after every frame.
  struct Reading {
    const Text* label;
    std::string shows;
    std::string expected;
  };
  std::vector<Reading> ShownLabels() const;

 private:
  struct Label {
    Ref<Text> text;
    CoinWording wording;
  };
  void Write(int32_t balance);

  std::vector<Label> labels_;
  int32_t shown_ = 0;  // the balance the labels show
};

// The wordings the game fixes for a balance: the garage's money ("1,500 $") and the failure
// screen's line ("Total Scores is : 250").
namespace coin_wording {
inline const CoinWording kMoney{"", " $"};
inline const CoinWording kScores{"Total Scores is : ", ""};
}  // namespace coin_wording
