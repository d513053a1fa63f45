#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

// Shows the name of the graphics quality level in force on the text of its object, after
// `prefix` ("Now: High").
class QualityLabel : public Component {
 public:
  std::string prefix;

  void Update() override;

 private:
  int32_t shown_ = -1;
};
