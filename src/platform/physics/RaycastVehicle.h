#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>

class Rigidbody;

// Suspension and tyre of one wheel.
struct WheelSettings {
  float radius = 0.33f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.2f;        // metres, up or down from rest
  float suspensionStiffness = 30.0f;    // spring rate per kilogram of the body it carries
  float suspensionCompression = 4.5f;   // damping while the spring shortens, per kilogram
  float suspensionDamping = 3.5f;       // damping while it lengthens, per kilogram
  float maxSuspensionForce = 20000.0f;  // newtons
  float friction = 1.8f;                // grip: the most tyre force per newton of load
  float rollInfluence = 0.1f;           // how much cornering forces lean the body (1: fully)
};

// Where a wheel is, for drawing it.
struct WheelState {
  glm::vec3 position{0.0f};  // centre, in the world
  float spin = 0.0f;         // radians rolled forward so far
  bool grounded = false;
};

// A body that rolls on wheels: each wheel is a ray down from the body with a spring, and its tyre
// pushes the body along, brakes it and holds it sideways. Drive it from the fixed step, before the
// world steps: set the controls, then Update.
class RaycastVehicle {
 public:
  explicit RaycastVehicle(Rigidbody& chassis);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  // `centre`: the wheel's centre with the spring at rest, in the chassis object's own space.
  void AddWheel(const glm::vec3& centre, bool front, const WheelSettings& settings);
  size_t wheelCount() const;

  // For the next Update. Steering turns the wheel about the body's up axis; positive is right.
  void SetEngineForce(size_t wheel, float newtons);
  void SetBrakeForce(size_t wheel, float newtons);
  void SetSteering(size_t wheel, float radians);

  void Update(float dt);
  WheelState wheel(size_t index);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
