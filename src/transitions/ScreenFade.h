#pragma once

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "transitions/FadeDirection.h"

// The screen fade and the fade-then-load machinery. Two owners have it, the game manager (its
// fade settings group) and the stand-alone fade component (its own fields); `Fields` is either,
// read through the same field names. Every routine belongs to its owner and ends with it.
namespace screen_fade {

// One step: writes the running alpha to the fade image (colour kept), then moves it on by the
// frame's scaled time over `fadeSpeed`.
template <class Fields>
void SetColorImage(Fields& f, float& alpha, FadeDirection direction) {
  if (Image* image = f.fadeOutUIImage.get()) image->color.a = alpha;
  const float sign = direction == FadeDirection::Out ? -1.0f : 1.0f;
  alpha += sign * Time::deltaTime() / f.fadeSpeed;
}

// Out clears an opaque image and then disables it; In enables it and covers the screen.
template <class Fields>
Routine Fade(Fields& f, FadeDirection direction) {
  const bool out = direction == FadeDirection::Out;
  float alpha = out ? 1.0f : 0.0f;
  const float end = out ? 0.0f : 1.0f;
  if (!out) {
    if (Image* image = f.fadeOutUIImage.get()) image->setEnabled(true);
  }
  while (out ? alpha >= end : alpha <= end) {
    SetColorImage(f, alpha, direction);
    co_await WaitForNextFrame{};
  }
  if (out) {
    if (Image* image = f.fadeOutUIImage.get()) image->setEnabled(false);
  }
}

// The steps both loads share: fade, spinner on in the main menu, loading page, two seconds.
template <class Fields>
Routine ShowLoadingPage(Fields& f, const bool& ismainmenu, FadeDirection direction) {
  co_await Fade(f, direction);
  if (ismainmenu) f.loadingison = true;
  if (SceneObject* page = f.loadingpage.get()) page->SetActive(true);
  co_await WaitForSeconds{2.0f};
}

template <class Fields>
Routine FadeAndLoadScene(Fields& f, const bool& ismainmenu, FadeDirection direction,
                         std::string sceneToLoad) {
  co_await ShowLoadingPage(f, ismainmenu, direction);
  Engine::Get().LoadScene(sceneToLoad);
}

// The bar reads full from a reported progress of 0.9 on, when the scene is built.
template <class Fields>
Routine LoadAsynchronously(Fields& f, const bool& ismainmenu, FadeDirection direction,
                           std::string sceneToLoad) {
  co_await ShowLoadingPage(f, ismainmenu, direction);
  const auto operation = Engine::Get().LoadSceneAsync(sceneToLoad);
  while (!operation->isDone()) {
    if (Slider* bar = f.slider.get())
      bar->setValue(std::clamp(operation->progress() / 0.9f, 0.0f, 1.0f));
    co_await WaitForNextFrame{};
  }
}

// Turns each spinner object about its local z axis while a load is under way.
template <class Fields>
void SpinLoadingWheels(Fields& f, float deltaTime) {
  if (!f.loadingison) return;
  const glm::quat turn =
      glm::angleAxis(glm::radians(-f.RotationSpeed * deltaTime), glm::vec3(0.0f, 0.0f, 1.0f));
  for (const Ref<SceneObject>& wheel : f.whele) {
    if (!wheel) continue;
    Transform& t = wheel->transform();
    t.setLocalRotation(t.localRotation() * turn);
  }
}

}  // namespace screen_fade
