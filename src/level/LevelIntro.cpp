#include "level/LevelIntro.h"

#include "platform/engine/ComponentRegistry.h"

namespace {

const ComponentRegistration<LevelIntro> registration("LevelIntro", [](auto& type) {
  type.Field("title", &LevelIntro::title)
      .Field("hint", &LevelIntro::hint)
      .Field("panel", &LevelIntro::panel)
      .Field("titleText", &LevelIntro::titleText)
      .Field("hintText", &LevelIntro::hintText)
      .Field("showSeconds", &LevelIntro::showSeconds);
});

}  // namespace

void LevelIntro::Start() {
  if (titleText) titleText->setText(title);
  if (hintText) hintText->setText(hint);
  Show(panel, true);
  StartRoutine(HideLater());
}

Routine LevelIntro::HideLater() {
  co_await WaitForSeconds{showSeconds};
  Show(panel, false);
}
