#pragma once

#include <cstdint>
#include <tuple>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The fuel gauge and texts, the consumption interval, the working fuel level (percent), the
// refill buttons and the consumption switch.
struct FuelSystem {
  Ref<Image> FuelSlider;
  Ref<Text> FuelText;
  Ref<Text> cangasolineText;
  float FualInterval = 1.0f;  // seconds of game time per percent burnt
  int32_t TotalFuel = 0;
  Ref<SceneObject> btnPlusFuel;
  Ref<SceneObject> cangazFuelbtn;
  bool alowdelay = false;
};

template <>
struct RecordFields<FuelSystem> {
  static constexpr std::tuple list{RecordField{"FuelSlider", &FuelSystem::FuelSlider},
                                   RecordField{"FuelText", &FuelSystem::FuelText},
                                   RecordField{"cangasolineText", &FuelSystem::cangasolineText},
                                   RecordField{"FualInterval", &FuelSystem::FualInterval},
                                   RecordField{"TotalFuel", &FuelSystem::TotalFuel},
                                   RecordField{"btnPlusFuel", &FuelSystem::btnPlusFuel},
                                   RecordField{"cangazFuelbtn", &FuelSystem::cangazFuelbtn},
                                   RecordField{"alowdelay", &FuelSystem::alowdelay}};
};
