/*
 * Fills and shows the intro panel in Start, then leaves a routine waiting to hide it. The wait
 * ends on the first of three conditions: enough game time, enough distance from the start
 * position, or a time scale of zero.
 */
#include "level/LevelIntro.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<LevelIntro> registration(
    "LevelIntro",
    "Shows the level's name and hint as it starts, until a few seconds pass, the car sets off or "
    "the game pauses.",
    [](auto& type) {
      type.Field("title", &LevelIntro::title, "The level's name.")
          .Field("hint", &LevelIntro::hint, "The level's one-line hint.")
          .Field("panel", &LevelIntro::panel, "The HUD's intro panel, shown while the intro lasts.")
          .Field("titleText", &LevelIntro::titleText, "The text that shows the name.")
          .Field("hintText", &LevelIntro::hintText, "The text that shows the hint.")
          .Field("showSeconds", &LevelIntro::showSeconds,
                 "Seconds of game time the intro stays up.")
          .Field("car", &LevelIntro::car,
                 "The car whose setting off ends the intro (empty: the object tagged \"Player\").")
          .Field("setOffMetres", &LevelIntro::setOffMetres,
                 "How far the car drives before the intro goes.");
    });

}  // namespace

void LevelIntro::Start() {
  if (titleText) titleText->setText(title);
  if (hintText) hintText->setText(hint);
  Show(panel, true);
  if (!car) car = sceneObject().world()->FindWithTag("Player");
  // Distance is measured from where the car stands now, so moving it by code after this point also
  // counts as setting off.
  if (car) carStart_ = car->transform().position();
  StartRoutine(HideLater());
}

Routine LevelIntro::HideLater() {
  // A deadline in game time: started at 10 with showSeconds at 6, it falls at 16.
  const float until = Time::time() + showSeconds;
  // A pause menu or shop opened over the lot takes it away too: it would show through.
  co_await WaitUntil{
      [this, until] { return Time::time() >= until || CarSetOff() || Time::timeScale() == 0.0f; }};
  Show(panel, false);
}

bool LevelIntro::CarSetOff() const {
  // Measures the straight line from the start, not the path driven. Without a car only time or a
  // pause ends the intro.
  return car && glm::length(car->transform().position() - carStart_) > setOffMetres;
}
