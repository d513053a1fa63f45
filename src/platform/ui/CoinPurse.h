#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Ref.h"
#include "platform/ui/CoinFormat.h"
#include "platform/ui/Text.h"

// The player's coins as the kits see them. The game owns the balance and installs its keeper
// here, so that the garage's shops spend, and their labels show, the very coins the rest of the
// game earns and spends.
class CoinPurse {
 public:
  virtual ~CoinPurse() = default;

  virtual int32_t Balance() const = 0;
  // Takes `price` and makes the writes of `goods`, both reaching the disk in one transaction at
  // the end of the frame. False, with nothing taken or written, when the balance is short.
  virtual bool Buy(int32_t price, const std::function<void()>& goods) = 0;
  // From now on `label` shows the balance in `wording`, rewritten in the same call as every
  // change, until the label is destroyed.
  virtual void Show(const Ref<Text>& label, const CoinWording& wording) = 0;

  // The installed keeper; null until the game installs one.
  static CoinPurse* Current();
  static void Install(CoinPurse* purse);
};
