/*
 * Writes the one-based level number into the text beside it once, at creation; a later change of
 * the stored index does not reach the label.
 */
#include "level/LevelNumberLabel.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/MathUtil.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<LevelNumberLabel> registration("LevelNumberLabel", [](auto& type) {
  type.Field("prefix", &LevelNumberLabel::prefix);
});

}  // namespace

void LevelNumberLabel::Awake() {
  Text* label = sceneObject().GetComponent<Text>();
  if (!label) return;
  // Players count from 1; the store counts from 0.
  label->setText(prefix + std::to_string(SaturatingAdd(keys::LevelID.Get(), 1)));
}
