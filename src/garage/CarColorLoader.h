#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/render/Material.h"

// Paints the car body's material in the colour the save keeps for the car ("CarColor<i>"), from
// the same list of colours the garage's colour shop sells. A colour index the list does not have
// paints the first colour.
class CarColorLoader : public Component {
 public:
  MaterialRef bodyMat;
  std::vector<Color> colors;

  void Awake() override;

  void Paint(int32_t car) const;
};
