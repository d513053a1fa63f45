#pragma once

#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The widgets of one day on the calendar panel.
struct DailyRewardTile {
  Ref<Image> background;  // coloured by the day's state
  Ref<Image> picture;     // the prize
  Ref<Text> day;
  Ref<Text> amount;
  Ref<Text> mark;  // "Claimed", "Today" or nothing
};

template <>
struct RecordFields<DailyRewardTile> {
  static constexpr std::tuple list{
      RecordField{"background", &DailyRewardTile::background,
                  "The tile's background, coloured by the day's state."},
      RecordField{"picture", &DailyRewardTile::picture, "Shows the prize's picture."},
      RecordField{"day", &DailyRewardTile::day, "Shows the day's number."},
      RecordField{"amount", &DailyRewardTile::amount, "Shows the amount."},
      RecordField{"mark", &DailyRewardTile::mark, "Shows \"Claimed\", \"Today\" or nothing."}};
};
