/*
 * Holds the state of the fuel tank that the game manager works on, with the HUD objects that show
 * it, and lists each member for the field codec.
 */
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
  // Read again before each wait, so a change counts from the next percent on.
  float FualInterval = 1.0f;  // seconds of game time per percent burnt
  // Start loads it from the save and BurnFuel lowers it without storing it. It ends at -1, the
  // value at which burning stops.
  int32_t TotalFuel = 0;
  Ref<SceneObject> btnPlusFuel;
  Ref<SceneObject> cangazFuelbtn;
  // Cleared when the tank runs empty, and set again 0.3 seconds after a can is used during a
  // level.
  bool alowdelay = false;
};

template <>
struct RecordFields<FuelSystem> {
  static constexpr std::tuple list{
      RecordField{"FuelSlider", &FuelSystem::FuelSlider, "The fuel gauge."},
      RecordField{"FuelText", &FuelSystem::FuelText, "Shows the fuel left in percent."},
      RecordField{"cangasolineText", &FuelSystem::cangasolineText,
                  "Shows the gasoline cans owned."},
      RecordField{"FualInterval", &FuelSystem::FualInterval,
                  "Seconds of game time per percent of fuel burnt."},
      RecordField{"TotalFuel", &FuelSystem::TotalFuel,
                  "Fuel in the tank, in percent (from the save)."},
      RecordField{"btnPlusFuel", &FuelSystem::btnPlusFuel,
                  "The refill button, shown when the tank runs low."},
      RecordField{"cangazFuelbtn", &FuelSystem::cangazFuelbtn,
                  "The gasoline can button, shown when the tank runs low."},
      RecordField{"alowdelay", &FuelSystem::alowdelay, "Whether the tank burns fuel now."}};
};
