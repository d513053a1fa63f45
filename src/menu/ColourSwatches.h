#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/CameraMainMenu.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

// The colour shop's swatches say what each colour is to the player: "In use" on the car now on
// the turntable, "Owned" for one bought, else its price in coins (the shop's own price). They
// follow every purchase and every colour put on while the shop is open (the car cannot change
// under it: the shop is a modal panel).
class ColourSwatches : public Component {
 public:
  std::vector<Ref<Text>> tags;  // element i: the tag under colour i
  Ref<CameraMainMenu> shop;     // whose price a colour costs

  void OnEnable() override;
  void Update() override;

 private:
  enum class Standing : uint8_t { Unknown, InUse, Owned, ForSale };
  Standing StandingOf(int32_t colour) const;
  void ShowChanges();

  std::vector<Standing> shown_;
  std::vector<std::string> ownedKeys_;  // named once: the look-ups of every frame make no strings
  std::string wornKey_;                 // the colour of the car on the turntable
  int32_t inUse_ = -1;
};
