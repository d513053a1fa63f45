#include "platform/engine/SceneSetup.h"

#include <vector>

namespace scene_setup {
namespace {

// Made on first use: registrations run during static initialisation, in no fixed file order.
std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

}  // namespace

Registration::Registration(Step step) {
  Steps().push_back(step);
}

void RunAll() {
  for (Step step : Steps()) step();
}

}  // namespace scene_setup
