/*
 * Measures a car from its scene objects, giving the axle positions, bumpers and half width in the
 * car's own frame. Of averages the wheels for the axles, then walks the object tree to gather the
 * corners of the outline boxes into an Extent. Whatever cannot be measured keeps the default from
 * CarShape. TurnRadius then works from the measured wheelbase.
 */
#include "platform/car/CarShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/car/CarController.h"
#include "platform/physics/BoxCollider.h"

namespace {

bool IsOutline(const SceneObject& object) {
  return object.CompareTag("Player") || object.CompareTag("Front") || object.CompareTag("Back");
}

// Starts inside out, low above high, so the first point added sets both ends and an untouched
// extent counts as empty.
struct Extent {
  glm::vec3 low{std::numeric_limits<float>::max()};
  glm::vec3 high{std::numeric_limits<float>::lowest()};

  void Add(const glm::vec3& p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  bool empty() const { return low.x > high.x; }
};

// The car-space corners of every outline box at or below `object`.
void AddBoxes(const Transform& car, const SceneObject& object, Extent& extent) {
  if (IsOutline(object)) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
      const auto* box = dynamic_cast<const BoxCollider*>(object.component(i));
      if (!box || box->isTrigger) continue;
      const glm::vec3 half = box->size * 0.5f;
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` pick the signs: 5 is binary 101, so +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
        const glm::vec3 world = object.transform().TransformPoint(box->center + half * sign);
        extent.Add(car.InverseTransformPoint(world));
      }
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) AddBoxes(car, *object.child(i), extent);
}

float MeanAlong(const Transform& car, const std::vector<Ref<SceneObject>>& wheels, float fallback) {
  float sum = 0.0f;
  int count = 0;
  for (const Ref<SceneObject>& wheel : wheels) {
    if (!wheel) continue;
    sum += car.InverseTransformPoint(wheel->transform().position()).z;
    ++count;
  }
  return count ? sum / static_cast<float>(count) : fallback;
}

}  // namespace

CarShape CarShape::Of(const CarController& controller) {
  CarShape shape;
  const Transform& car = controller.transform();
  // Must come before rearAxle is overwritten: the fallback is the default front axle, -1.3 + 2.6 =
  // 1.3.
  const float frontAxle = MeanAlong(car, controller.frontWheels, shape.rearAxle + shape.wheelbase);
  shape.rearAxle = MeanAlong(car, controller.rearWheels, shape.rearAxle);
  // The floor keeps the wheelbase positive when the axles coincide or are swapped.
  shape.wheelbase = std::max(frontAxle - shape.rearAxle, 0.5f);
  Extent extent;
  AddBoxes(car, controller.sceneObject(), extent);
  if (!extent.empty()) {
    shape.front = extent.high.z;
    shape.back = extent.low.z;
    // The wider side counts, measured from the car's origin: low.x -0.8 and high.x 0.9 give 0.9.
    shape.halfWidth = std::max(extent.high.x, -extent.low.x);
  }
  shape.maxSteerAngle = controller.tuning.maxSteerAngle;
  return shape;
}

float CarShape::TurnRadius(float steerDegrees) const {
  // The sign is dropped and the clamp keeps the tangent off zero, so straight wheels give a large
  // finite radius. At 35 degrees a wheelbase of 2.6 gives about 3.7 metres.
  const float angle = std::clamp(std::abs(steerDegrees), 1.0f, 80.0f);
  return wheelbase / std::tan(angle * 3.14159265f / 180.0f);
}
