#pragma once

#include "platform/car/CarPose.h"

class CarController;

// The outline and steering geometry of a car, as the planner and the path tracker see it: lengths
// along the car's facing from its own origin, and the rear axle that it turns about.
struct CarShape {
  float wheelbase = 2.6f;       // metres between the axles
  float rearAxle = -1.3f;       // the rear axle along the car's facing
  float front = 2.1f;           // the front bumper along the car's facing
  float back = -2.1f;           // the rear bumper (negative: behind the origin)
  float halfWidth = 0.9f;       // half the widest part
  float maxSteerAngle = 35.0f;  // degrees at a standstill

  // The car of `controller`: its wheels, its body's colliders (tagged "Player", "Front" and
  // "Back") and its tuning.
  static CarShape Of(const CarController& controller);

  // The tightest circle its rear axle drives with the wheels at `steerDegrees`.
  float TurnRadius(float steerDegrees) const;
  CarPose AxleOf(const CarPose& origin) const { return origin.Ahead(rearAxle); }
  CarPose OriginOf(const CarPose& axle) const { return axle.Ahead(-rearAxle); }
};
