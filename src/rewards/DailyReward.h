#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/render/Sprite.h"

// One day of the calendar: what the panel shows and which counter of the store the prize adds to.
struct DailyReward {
  std::string rewardName;  // display name
  int32_t reward = 0;      // amount
  SpriteRef sprite;
  std::string saveKey;  // the counter of the save the prize adds to
};

template <>
struct RecordFields<DailyReward> {
  static constexpr std::tuple list{
      RecordField{"rewardName", &DailyReward::rewardName, "The prize's name as shown."},
      RecordField{"reward", &DailyReward::reward, "The amount given."},
      RecordField{"sprite", &DailyReward::sprite, "The prize's picture."},
      RecordField{"saveKey", &DailyReward::saveKey,
                  "The saved amount the prize adds to (\"Coins\" pays into the wallet)."}};
};
