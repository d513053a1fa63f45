/*
 * Clears the fade image when the component is enabled and turns the loading wheels each frame,
 * while the fades and loads themselves run in the shared screen_fade templates, which read and
 * write this component's fields through *this. Fade and LoadAsynchronously only build a routine;
 * StartRoutine sets it going.
 */
#include "transitions/Fortest.h"

#include "platform/engine/ComponentRegistry.h"
#include "transitions/ScreenFade.h"

namespace {

const ComponentRegistration<Fortest> registration("Fortest", [](auto& type) {
  type.Field("fadeOutUIImage", &Fortest::fadeOutUIImage)
      .Field("fadeSpeed", &Fortest::fadeSpeed)
      .Field("RotationSpeed", &Fortest::RotationSpeed)
      .Field("ismainmenu", &Fortest::ismainmenu)
      .Field("loadingison", &Fortest::loadingison)
      .Field("loadingpage", &Fortest::loadingpage)
      .Field("whele", &Fortest::whele)
      .Field("slider", &Fortest::slider)
      .Operation("testfade", &Fortest::testfade);
});

}  // namespace

void Fortest::OnEnable() {
  // With the default fadeSpeed of 0.8, alpha falls from 1 to 0 in about 0.8 s.
  StartRoutine(Fade(FadeDirection::Out));
}

void Fortest::Update() {
  screen_fade::SpinLoadingWheels(*this, Time::deltaTime());
}

Routine Fortest::Fade(FadeDirection fadeDirection) {
  return screen_fade::Fade(*this, fadeDirection);
}

Routine Fortest::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
  // ismainmenu goes by reference and is read after the fade, so a change made during the fade
  // still counts.
  return screen_fade::FadeAndLoadScene(*this, ismainmenu, fadeDirection, std::move(sceneToLoad));
}

void Fortest::LoadLevel(FadeDirection fadeDirection, std::string sceneToLoad) {
  StartRoutine(LoadAsynchronously(fadeDirection, std::move(sceneToLoad)));
}

Routine Fortest::LoadAsynchronously(FadeDirection fadeDirection, std::string sceneToLoad) {
  return screen_fade::LoadAsynchronously(*this, ismainmenu, fadeDirection, std::move(sceneToLoad));
}

void Fortest::testfade() {
  StartRoutine(Fade(FadeDirection::In));
}
