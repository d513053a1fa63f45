#include "support/CallProbe.h"

#include "platform/engine/ComponentRegistry.h"

namespace {

// Registered here, beside the list that the tests' references pull in, so that the linker keeps it.
const ComponentRegistration<CallProbe> registration("CallProbe", [](auto& type) {
  type.Operation("ThrottleDown", &CallProbe::ThrottleDown)
      .Operation("ThrottleUp", &CallProbe::ThrottleUp)
      .Operation("BrakeDown", &CallProbe::BrakeDown)
      .Operation("BrakeUp", &CallProbe::BrakeUp)
      .Operation("Clicked", &CallProbe::Clicked)
      .Operation("Switched", &CallProbe::Switched)
      .Operation("Chose", &CallProbe::Chose)
      .Operation("Geared", &CallProbe::Geared);
});

}  // namespace

std::vector<std::string>& CallProbe::calls() {
  static std::vector<std::string> list;
  return list;
}
