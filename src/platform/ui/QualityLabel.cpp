/*
 * Checks the effective quality level on every update but rewrites the text only when it differs
 * from the level last shown.
 */
#include "platform/ui/QualityLabel.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<QualityLabel> registration(
    "QualityLabel",
    "Shows the graphics quality level in force in the text on its object, after a prefix.",
    [](auto& type) {
      type.Field("prefix", &QualityLabel::prefix, "Words before the quality level's name.");
    });

}  // namespace

void QualityLabel::Update() {
  const int32_t level = QualitySettings::EffectiveLevel();
  if (level == shown_) return;
  Text* label = sceneObject().GetComponent<Text>();
  if (!label) return;
  // Recorded only once a Text was found, so an object that gets its Text later is still filled in.
  shown_ = level;
  label->setText(prefix + std::string(QualitySettings::names[static_cast<size_t>(level)]));
}
