/*
 * Builds a box on the ground around the car and the bay, then converts its half sizes into the
 * height at which the field of view covers it. Only the position is written, so the object must
 * already be looking straight down.
 */
#include "cameras/TopDownCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/vehicle/BayEndSensor.h"

namespace {

// How far the car's and the bay's outlines reach from their centres.
constexpr float kFootprintRadius = 2.5f;

const ComponentRegistration<TopDownCamera> registration("TopDownCamera", [](auto& type) {
  type.Field("target", &TopDownCamera::target)
      .Field("margin", &TopDownCamera::margin)
      .Field("minHeight", &TopDownCamera::minHeight);
});

}  // namespace

void TopDownCamera::LateUpdate() {
  if (!target) return;
  const glm::vec3 car = PhysicsWorld::RenderedPositionOf(*target);
  const SceneObject* bay = Bay();
  // Without a bay the car stands in for it, and the box shrinks to a square around the car.
  const glm::vec3 other = bay ? bay->transform().position() : car;
  const float reach = kFootprintRadius + margin;
  // By default the reach is 2.5 + 3 = 5.5: a car at x 0 and a bay at x 10 give -5.5 to 15.5, half
  // width 10.5.
  const glm::vec2 low = glm::min(glm::vec2(car.x, car.z), glm::vec2(other.x, other.z)) - reach;
  const glm::vec2 high = glm::max(glm::vec2(car.x, car.z), glm::vec2(other.x, other.z)) + reach;
  const glm::vec2 half = (high - low) * 0.5f;
  const Camera* camera = sceneObject().GetComponent<Camera>();
  const float tanHalf = std::tan(glm::radians((camera ? camera->fieldOfView : 60.0f) * 0.5f));
  // Both sizes are at least 1, so an empty screen cannot cause a division by zero.
  const float aspect = static_cast<float>(std::max(1, Screen::width())) /
                       static_cast<float>(std::max(1, Screen::height()));
  // Screen up is world +z and screen right world x when looking straight down.
  const float height = std::max({minHeight, half.y / tanHalf, half.x / (tanHalf * aspect)});
  const glm::vec2 centre = (low + high) * 0.5f;
  // Measured from the higher of the two, so neither is closer than `height`.
  transform().setPosition({centre.x, std::max(car.y, other.y) + height, centre.y});
}

SceneObject* TopDownCamera::Bay() {
  // The search runs again only once the remembered bay is gone or inactive, as when another level
  // takes over.
  if (bay_ && bay_->activeInHierarchy()) return bay_.get();
  bay_ = nullptr;
  const Engine* world = sceneObject().world();
  const BayEndSensor* sensor = world ? world->FindObjectOfType<BayEndSensor>() : nullptr;
  if (sensor) bay_ = sensor->sceneObject().parent();
  return bay_.get();
}
