/*
 * Turns the player's collisions with an obstacle into counted hits and, at a limit, into the end
 * of the level. Start binds the parking site, OnCollisionEnter filters the hits, Count raises the
 * site's counter and gives the feedback, and FailLevel shuts the level down. Subclasses change the
 * limit and add their own reaction through failureRule and OnCountedHit.
 */
#include "platform/parking/Obstacle.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/parking/FailureReason.h"
#include "platform/parking/HitFeedback.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace {

const ComponentRegistration<Obstacle> registration(
    "Obstacle",
    "Something the car must not hit: a hit counts once per 3 s, sounds the alarm, and at the "
    "level's limit fails it.",
    [](auto&) {});

constexpr float kCoolDownSeconds = 3.0f;

bool IsPlayer(const Collision& collision) {
  // The tag may sit on the collider's own object or on the one the collision reports, which can be
  // null.
  return collision.collider->sceneObject().CompareTag("Player") ||
         (collision.sceneObject && collision.sceneObject->CompareTag("Player"));
}

}  // namespace

void Obstacle::Start() {
  site_.BindByTag(*sceneObject().world());
}

void Obstacle::OnCollisionEnter(Collision& collision) {
  ParkingSite* site = site_.get();
  if (!site || site->AttemptOver() || !IsPlayer(collision)) return;
  const float now = Time::time();
  // A hit during the cool-down is dropped without extending it: after one at 10 s, another at 12.9
  // s is ignored and one at 13 s counts. Each obstacle keeps its own cool-down.
  if (hitBefore_ && now < coolDownEnd_) return;
  hitBefore_ = true;
  coolDownEnd_ = now + kCoolDownSeconds;
  Count(*site);
}

Obstacle::FailureRule Obstacle::failureRule(const ParkingSite& site) const {
  return {site.CollisionLimit(), true};
}

void Obstacle::Count(ParkingSite& site) {
  int32_t& count = site.CollisionCounter();
  count = SaturatingAdd(count, 1);
  site.RecordCollision();
  if (AudioSource* alarm = site.Alarm()) alarm->Play();
  // The counter reads against the level's limit and never past it, whichever rule fails it.
  if (Text* label = site.CollisionLabel()) {
    label->setText(std::to_string(std::min(count, site.CollisionLimit())));
  }
  HitFeedback::HitIn(*sceneObject().world());
  OnCountedHit();
  // The counter belongs to the site, so hits on other obstacles weigh in: with a limit of 4, three
  // hits elsewhere make the first one here fail the level.
  const FailureRule rule = failureRule(site);
  if (count >= rule.limit) FailLevel(site, rule.ordinaryFailure);
}

void Obstacle::FailLevel(ParkingSite& site, bool ordinaryFailure) {
  site.StopFinishCheck();
  if (ordinaryFailure) site.ShowInterstitial();
  if (SceneObject* screen = site.FailureScreen()) {
    ShowFailureReason(screen, kTooManyHits);
    screen->SetActive(true);
  }
  if (ordinaryFailure) site.SaveFuel();
  if (SceneObject* controls = site.DrivingControls()) controls->SetActive(false);
  Engine& engine = *sceneObject().world();
  if (SceneObject* car = engine.FindWithTag("Player")) {
    if (auto* body = car->GetComponent<Rigidbody>()) body->isKinematic = true;
  }
  site.RecordFailure();
  // Removal ends the manager's updates and routines (fuel, clock, a pending finish). From now
  // on no obstacle counts or fails again: the reference reads empty.
  engine.Destroy(site_.component());
}
