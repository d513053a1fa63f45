#include "platform/parking/LotLimit.h"

#include <algorithm>
#include <cmath>

#include "platform/car/CarController.h"
#include "platform/car/CarShape.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

const ComponentRegistration<LotLimit> registration(
    "LotLimit",
    "An open stretch of the lot's edge: the car slows before it and stops just short of it, with "
    "nothing hit.",
    [](auto& type) {
      type.Field("slowing", &LotLimit::slowing,
                 "Metres per second of speed allowed per metre of room left.");
    });

// Left between the car's outline and the box when it stands: a hedge drawn round the box shows.
constexpr float kClearance = 0.3f;  // metres

glm::vec2 Flat(glm::vec3 v) {
  return {v.x, v.z};
}

}  // namespace

void LotLimit::Start() {
  box_ = sceneObject().GetComponent<BoxCollider>();
  CarController* car = sceneObject().world()->FindObjectOfType<CarController>();
  if (!car) return;
  car_ = car;
  body_ = car->sceneObject().GetComponent<Rigidbody>();
  const CarShape shape = CarShape::Of(*car);
  reach_ = std::hypot(std::max(shape.front, -shape.back), shape.halfWidth);
}

void LotLimit::FixedUpdate() {
  const BoxCollider* box = box_.get();
  Rigidbody* body = body_.get();
  if (!box || !body || body->isKinematic || !car_) return;
  // The car in the box's own frame on the ground, where the box is an upright rectangle.
  const Transform& frame = box->transform();
  const glm::vec3 local = frame.InverseTransformPoint(car_->transform().position()) - box->center;
  const glm::vec2 half = Flat(box->size) * 0.5f;
  const glm::vec2 at = Flat(local);
  const glm::vec2 nearest = glm::clamp(at, -half, half);
  const glm::vec2 away = (at - nearest) * Flat(glm::abs(frame.lossyScale()));
  const float distance = glm::length(away);
  if (distance <= 0.0f) return;  // inside it: the collider is what holds it
  // The way from the box to the car, in the world.
  const glm::vec2 normal = glm::normalize(Flat(frame.rotation() * glm::vec3(away.x, 0, away.y)));
  const glm::vec3 velocity = body->velocity();
  const float toward = -glm::dot(Flat(velocity), normal);
  // Past where it should stand (the engine still pushing), it is eased back as gently.
  const float allowed = (distance - reach_ - kClearance) * slowing;
  if (toward <= allowed) return;
  const glm::vec2 cut = normal * (toward - allowed);
  body->setVelocity(velocity + glm::vec3(cut.x, 0.0f, cut.y));
}
