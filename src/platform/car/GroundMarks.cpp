/*
 * Lays marks flat at the mean height of the rear wheels' centres less the wheel radius, taking
 * only the heading from the body.
 */
#include "platform/car/GroundMarks.h"

#include <cmath>

#include "platform/car/CarController.h"

void LayOnGround(Transform& marks, const CarController& car) {
  float ground = 0.0f;
  int wheels = 0;
  for (const Ref<SceneObject>& wheel : car.rearWheels) {
    if (!wheel) continue;
    ground += wheel->transform().position().y;
    ++wheels;
  }
  // With no wheel to measure from, the marks keep their last pose.
  if (wheels == 0) return;
  ground = ground / static_cast<float>(wheels) - car.tuning.wheel.radius;
  const Transform& body = car.transform();
  const glm::vec3 forward = body.forward();
  const glm::vec3 origin = body.position();
  marks.setPosition({origin.x, ground, origin.z});
  marks.setRotation(glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0.0f, 1.0f, 0.0f)));
}
