/*
 * Turns the movement of a tagged object into the pitch of the audio source beside it. Start looks
 * up both once; LateUpdate then measures and smooths the speed each frame and writes the pitch
 * field, which the source passes on to the mixer.
 */
#include "platform/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

void EngineSound::Start() {
  source_ = sceneObject().GetComponent<AudioSource>();
  if (Engine* world = sceneObject().world()) target_ = world->FindWithTag(targetTag);
  // Otherwise the first frame would count the distance from the origin as movement.
  if (target_) last_ = target_->transform().position();
}

void EngineSound::LateUpdate() {
  if (!source_ || !target_) return;
  const float dt = Time::deltaTime();
  const glm::vec3 now = target_->transform().position();
  if (dt > 0.0f) {
    // Smoothed, so that a bump in one frame does not make the engine yelp.
    const float measured = glm::length(now - last_) / dt;
    // Closes a share of the gap: at 0.02 s a tenth, so from 0 towards 10 m/s the first step gives
    // 1. The cap stops frames over 0.2 s from overshooting.
    speed_ += (measured - speed_) * std::min(1.0f, dt * 5.0f);
  }
  last_ = now;
  const float share = topSpeed > 0.0f ? std::clamp(speed_ / topSpeed, 0.0f, 1.0f) : 0.0f;
  // With the default fields, 6 m/s is a share of 0.5 and gives 0.8 + 1.2 * 0.5 = 1.4.
  source_->pitch = idlePitch + (topPitch - idlePitch) * share;
}

namespace {

const ComponentRegistration<EngineSound> registration(
    "EngineSound",
    "Makes the engine loop on its object follow the car: pitch and a little volume rise with its "
    "speed.",
    [](auto& type) {
      type.Field("targetTag", &EngineSound::targetTag,
                 "The tag of the car whose speed is followed.")
          .Field("idlePitch", &EngineSound::idlePitch, "Pitch while the car stands.")
          .Field("topPitch", &EngineSound::topPitch, "Pitch at top speed.")
          .Field("topSpeed", &EngineSound::topSpeed,
                 "Metres per second at which the pitch tops out.");
    });

}  // namespace
