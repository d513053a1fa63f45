/*
 * Lends its own fields to the screen_fade templates, which do the work of fading, showing the
 * loading page and loading. Enabling the component starts a fade out that uncovers the scene, and
 * Update turns the spinner while loadingison is set.
 */
#include "transitions/Fortest.h"

#include "platform/engine/ComponentRegistry.h"
#include "transitions/ScreenFade.h"

namespace {

const ComponentRegistration<Fortest> registration(
    "Fortest", "The screen fade and fade-then-load, for scenes without a game manager.",
    [](auto& type) {
      type.Field("fadeOutUIImage", &Fortest::fadeOutUIImage, "The full-screen fade image.")
          .Field("fadeSpeed", &Fortest::fadeSpeed, "Seconds a full fade takes.")
          .Field("RotationSpeed", &Fortest::RotationSpeed,
                 "Degrees per second the loading spinner turns.")
          .Field("ismainmenu", &Fortest::ismainmenu,
                 "Set in the garage: the loading spinner turns during a load.")
          .Field("loadingison", &Fortest::loadingison, "Whether the loading spinner turns now.")
          .Field("loadingpage", &Fortest::loadingpage, "The loading page shown before a load.")
          .Field("whele", &Fortest::whele, "The loading spinner's objects.")
          .Field("slider", &Fortest::slider, "The loading progress bar.")
          .Operation("testfade", &Fortest::testfade, "Fades the screen in.");
    });

}  // namespace

void Fortest::OnEnable() {
  StartRoutine(Fade(FadeDirection::Out));
}

void Fortest::Update() {
  // Does nothing until ShowLoadingPage sets loadingison, which needs ismainmenu. At 20 degrees per
  // second, a 0.05 s frame turns each wheel by -1 degree.
  screen_fade::SpinLoadingWheels(*this, Time::deltaTime());
}

Routine Fortest::Fade(FadeDirection fadeDirection) {
  return screen_fade::Fade(*this, fadeDirection);
}

Routine Fortest::FadeAndLoadScene(FadeDirection fadeDirection, std::string sceneToLoad) {
  // ismainmenu goes by reference, so the value that counts is the one it has when the fade has
  // ended, not at this call.
  return screen_fade::FadeAndLoadScene(*this, ismainmenu, fadeDirection, std::move(sceneToLoad));
}

void Fortest::LoadLevel(FadeDirection fadeDirection, std::string sceneToLoad) {
  StartRoutine(LoadAsynchronously(fadeDirection, std::move(sceneToLoad)));
}

Routine Fortest::LoadAsynchronously(FadeDirection fadeDirection, std::string sceneToLoad) {
  // A reported progress of 0.45 puts the slider at 0.5.
  return screen_fade::LoadAsynchronously(*this, ismainmenu, fadeDirection, std::move(sceneToLoad));
}

void Fortest::testfade() {
  // Nothing disables the image after fading in, so the screen stays covered.
  StartRoutine(Fade(FadeDirection::In));
}
