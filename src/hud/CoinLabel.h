#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

// A fixed amount of coins written into the text on its object the game's one way (FormatCoins),
// with words around it: a price on a shop button, the reward an offer promises.
class CoinLabel : public Component {
 public:
  std::string prefix;
  int32_t amount = 0;
  std::string suffix;

  void Awake() override;
};
