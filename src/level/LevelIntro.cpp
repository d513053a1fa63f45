/*
 * Fills the intro's texts when the level starts, notes where the car stands and leaves a routine
 * waiting for the moment to hide the panel. The position has to be stored before that routine
 * starts, since its distance test measures from it.
 */
#include "level/LevelIntro.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<LevelIntro> registration("LevelIntro", [](auto& type) {
  type.Field("title", &LevelIntro::title)
      .Field("hint", &LevelIntro::hint)
      .Field("panel", &LevelIntro::panel)
      .Field("titleText", &LevelIntro::titleText)
      .Field("hintText", &LevelIntro::hintText)
      .Field("showSeconds", &LevelIntro::showSeconds)
      .Field("car", &LevelIntro::car)
      .Field("setOffMetres", &LevelIntro::setOffMetres);
});

}  // namespace

void LevelIntro::Start() {
  if (titleText) titleText->setText(title);
  if (hintText) hintText->setText(hint);
  Show(panel, true);
  // A car set in the scene wins; the tag is searched only for an empty field.
  if (!car) car = sceneObject().world()->FindWithTag("Player");
  if (car) carStart_ = car->transform().position();
  StartRoutine(HideLater());
}

Routine LevelIntro::HideLater() {
  const float until = Time::time() + showSeconds;
  // A pause menu or shop opened over the lot takes it away too: it would show through.
  co_await WaitUntil{
      [this, until] { return Time::time() >= until || CarSetOff() || Time::timeScale() == 0.0f; }};
  Show(panel, false);
}

bool LevelIntro::CarSetOff() const {
  // Straight-line distance from the start, not distance driven. Without a car this stays false,
  // and time or a pause ends the intro.
  return car && glm::length(car->transform().position() - carStart_) > setOffMetres;
}
