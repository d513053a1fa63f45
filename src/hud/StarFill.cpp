/*
 * Runs one routine per showing: OnEnable empties the stars and starts it, and it fills them in
 * list order on unscaled time, so a stopped game clock does not hold it up. OnDisable stops it
 * wherever it stands, and the next OnEnable begins again from empty.
 */
#include "hud/StarFill.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace {

const ComponentRegistration<StarFill> registration(
    "StarFill",
    "Fills the stars won one after another when their panel shows, with an optional chime.",
    [](auto& type) {
      type.Field("stars", &StarFill::stars, "The filling images, in the order they fill.")
          .Field("delay", &StarFill::delay, "Real seconds before the first star fills.")
          .Field("fillSeconds", &StarFill::fillSeconds, "Real seconds each star takes to fill.")
          .Field("sound", &StarFill::sound, "The chime played as each star fills.");
    });

constexpr float kSwell = 0.25f;  // how much larger a star grows as it completes

void Pose(Image& star, float filled) {
  star.setFillAmount(filled);
  // Up and back down over the last third of the fill.
  const float late = std::clamp((filled - 0.67f) * 3.0f, 0.0f, 1.0f);
  // The sine peaks at late = 0.5, when filled is about 0.84, for a scale of 1.25.
  star.transform().setLocalScale(glm::vec3(1.0f + kSwell * std::sin(late * 3.14159265f)));
}

}  // namespace

void StarFill::OnEnable() {
  for (const Ref<Image>& star : stars) {
    if (Image* image = star.get()) Pose(*image, 0.0f);
  }
  filling_ = StartRoutine(Fill());
}

void StarFill::OnDisable() {
  StopRoutine(filling_);
}

Routine StarFill::Fill() {
  co_await WaitForSecondsRealtime{delay};
  const float length = std::max(fillSeconds, 0.01f);
  for (const Ref<Image>& star : stars) {
    if (AudioSource* chime = sound.get()) chime->Play();
    for (float elapsed = 0.0f; elapsed < length; elapsed += Time::unscaledDeltaTime()) {
      if (Image* image = star.get()) Pose(*image, elapsed / length);
      co_await WaitForNextFrame{};
    }
    // The loop ends without posing the star at a full ratio, so the last step is set here.
    if (Image* image = star.get()) Pose(*image, 1.0f);
  }
}
