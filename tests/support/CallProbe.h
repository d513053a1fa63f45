#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

// A component of test scenes ("CallProbe") that writes down the operations their widgets and
// events call on it, in call order: "ThrottleDown", "Clicked 3", "Switched on", "Chose 1",
// "Geared 0.500000". Tests clear the list before they act and compare it with what they expect.
class CallProbe : public Component {
 public:
  static std::vector<std::string>& calls();

  void ThrottleDown() { calls().push_back("ThrottleDown"); }
  void ThrottleUp() { calls().push_back("ThrottleUp"); }
  void BrakeDown() { calls().push_back("BrakeDown"); }
  void BrakeUp() { calls().push_back("BrakeUp"); }
  void Clicked(int32_t id) { calls().push_back("Clicked " + std::to_string(id)); }
  void Switched(bool on) { calls().push_back(on ? "Switched on" : "Switched off"); }
  void Chose(int32_t index) { calls().push_back("Chose " + std::to_string(index)); }
  void Geared(float value) { calls().push_back("Geared " + std::to_string(value)); }
};
