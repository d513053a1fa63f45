/*
 * Plays a short effect for each counted hit. Hit() fills the countdown `left_`, and LateUpdate
 * runs it down on the counter and the main camera until Settle restores the counter. The camera
 * offset added in one frame is taken off in the next Update, so offsets never pile up. The
 * countdown uses unscaled time and so does not follow the game's time scale.
 */
#include "platform/parking/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace {

const ComponentRegistration<HitFeedback> registration(
    "HitFeedback",
    "What a counted hit feels like: the HUD's hit counter swells and flashes, the view jolts and a "
    "knock sounds.",
    [](auto& type) {
      type.Field("counter", &HitFeedback::counter, "The HUD's hit count.")
          .Field("flashColor", &HitFeedback::flashColor, "Colour the counter flashes.")
          .Field("swell", &HitFeedback::swell,
                 "How much larger the counter grows at first (0.7 is 70% larger).")
          .Field("shake", &HitFeedback::shake, "Metres the view jolts at first.")
          .Field("duration", &HitFeedback::duration,
                 "Real seconds for the swell and the jolt to die away.")
          .Field("sound", &HitFeedback::sound, "The knock.");
    });

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void HitFeedback::HitIn(const Engine& engine) {
  if (HitFeedback* feedback = engine.FindObjectOfType<HitFeedback>()) feedback->Hit();
}

void HitFeedback::Hit() {
  // A second hit during a flash finds the label already tinted, so the colour saved by the first
  // hit is kept as the one to return to.
  if (Text* label = counter.get(); label && !flashing_) {
    counterColor_ = label->color;
    flashing_ = true;
  }
  // Each hit restarts the full time. The floor matches the divisor in LateUpdate, so strength
  // starts at 1 at most and a zero duration divides by nothing smaller than 0.01.
  left_ = std::max(duration, 0.01f);
  if (AudioSource* knock = sound.get()) knock->Play();
}

void HitFeedback::Update() {
  if (SceneObject* camera = jolted_.get()) {
    camera->transform().setPosition(camera->transform().position() - jolt_);
  }
  jolted_ = nullptr;
}

void HitFeedback::LateUpdate() {
  if (left_ <= 0.0f) return;
  left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime());
  const float strength = left_ / std::max(duration, 0.01f);
  if (left_ == 0.0f) return Settle();
  // The tint fades linearly, the swell and the jolt with the square. Halfway through, strength is
  // 0.5 and fade 0.25, so a swell of 0.7 scales the counter by 1.175.
  const float fade = strength * strength;
  if (Text* label = counter.get()) {
    label->color = Mix(counterColor_, flashColor, strength);
    label->transform().setLocalScale(glm::vec3(1.0f + swell * fade));
  }
  if (Camera* camera = Camera::main()) {
    // Two quick wobbles out of step with each other: a jolt, not a sway.
    const float t = Time::unscaledTime();
    const Transform& view = camera->transform();
    jolt_ = (view.right() * std::sin(t * 61.0f) + view.up() * std::sin(t * 47.0f + 1.3f)) *
            (shake * fade);
    camera->transform().setPosition(view.position() + jolt_);
    // The moved camera itself is remembered, because another one may be the main camera by the
    // next Update.
    jolted_ = &camera->sceneObject();
  }
}

void HitFeedback::Settle() {
  if (Text* label = counter.get()) {
    label->color = counterColor_;
    label->transform().setLocalScale(glm::vec3(1.0f));
  }
  flashing_ = false;
}
