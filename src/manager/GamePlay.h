#pragma once

#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The fuel panel's coin label and the object that carries the driving input.
struct GamePlay {
  Ref<Text> FuelPanelcash;
  Ref<SceneObject> inputsystem;
};

template <>
struct RecordFields<GamePlay> {
  static constexpr std::tuple list{
      RecordField{"FuelPanelcash", &GamePlay::FuelPanelcash, "The fuel shop's balance label."},
      RecordField{"inputsystem", &GamePlay::inputsystem,
                  "The driving input held while the tank is empty."}};
};
