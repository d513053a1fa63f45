/*
 * Builds the label once, in Awake, from the saved zero-based index. It does not follow later
 * changes of the saved level; a new label has to be created to show them, and an object without a
 * Text is left alone.
 */
#include "level/LevelNumberLabel.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/MathUtil.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

namespace {

const ComponentRegistration<LevelNumberLabel> registration(
    "LevelNumberLabel",
    "Writes the number of the level being played into the text on its object (\"Level 3\").",
    [](auto& type) {
      type.Field("prefix", &LevelNumberLabel::prefix, "Words before the level's number.");
    });

}  // namespace

void LevelNumberLabel::Awake() {
  Text* label = sceneObject().GetComponent<Text>();
  if (!label) return;
  // Players count from 1; the store counts from 0.
  label->setText(prefix + std::to_string(SaturatingAdd(keys::LevelID.Get(), 1)));
}
