/*
 * Gathers the banner text, two scene objects and a turning speed into one record, and pairs each
 * with a name and a description for the field codec.
 */
#pragma once

#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The status banner's text, the consent panel and the rotating reward background.
struct MainMenusettings {
  Ref<Text> infoconectingmsg;
  Ref<SceneObject> gdprpanel;
  Ref<SceneObject> rewardbg;
  float rewardbgRotatespeed = 0.0f;  // degrees per second
};

// A new member stays out of the list until it gets an entry here. The quoted name is separate from
// the member pointer, so renaming one leaves the other as it was.
template <>
struct RecordFields<MainMenusettings> {
  static constexpr std::tuple list{
      RecordField{"infoconectingmsg", &MainMenusettings::infoconectingmsg,
                  "The status banner's text."},
      RecordField{"gdprpanel", &MainMenusettings::gdprpanel, "The consent question."},
      RecordField{"rewardbg", &MainMenusettings::rewardbg,
                  "The rays turning behind the rewards panel."},
      RecordField{"rewardbgRotatespeed", &MainMenusettings::rewardbgRotatespeed,
                  "Degrees per second the rays turn."}};
};
