/*
 * Puts a rigid body on wheels by wrapping Bullet's raycast vehicle. Wheel settings and controls
 * are kept outside the Bullet object, so that it can be thrown away and built again when the body
 * changes or a wheel is added. Update and wheel both go through Current, which brings the physics
 * world up to date and yields no vehicle while the chassis has no body there. Update then hands
 * the controls to Bullet, which casts the wheel rays and pushes the body.
 */
#include "platform/physics/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Wheel rays see what the body stands on: neither triggers nor the body itself.
class ChassisRaycaster : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
      : world_(world), chassis_(chassis) {}

  // Bullet takes a non-null return as ground contact, so a miss can leave `result` untouched. The
  // fraction runs from 0 at `from` to 1 at `to`: a hit 0.3 m down a 0.6 m ray gives 0.5.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    ClosestRayHit ray(from, to, &chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& chassis_;
};

struct Wheel {
  glm::vec3 centre;
  bool front;
  WheelSettings settings;
  // The controls hold their values from one Update to the next, and outlive a rebuild of the
  // Bullet vehicle.
  float engineForce = 0.0f;
  float brakeForce = 0.0f;
  float steering = 0.0f;
};

}  // namespace

struct RaycastVehicle::Impl {
  Ref<Rigidbody> chassis;
  std::vector<Wheel> wheels;
  // Only compared with the present body, never dereferenced.
  const btRigidBody* builtFor = nullptr;
  std::unique_ptr<ChassisRaycaster> raycaster;
  // Keeps a raw pointer to the raycaster, so it is declared after it and destroyed first.
  std::unique_ptr<btRaycastVehicle> vehicle;

  // The Bullet vehicle for the chassis as it is now: made again when the body was.
  btRaycastVehicle* Current() {
    if (!chassis) return nullptr;
    Engine* engine = chassis->sceneObject().world();
    if (!engine) return nullptr;
    PhysicsWorld::Impl& physics = PhysicsWorld::Of(*engine).impl();
    // Without this, a chassis enabled since the last step might have no Bullet body yet.
    physics.SyncStructure();
    btRigidBody* body = PhysicsWorld::Impl::BulletBody(*chassis);
    if (!body) return nullptr;
    if (body != builtFor || !vehicle) Build(physics, *body);
    return vehicle.get();
  }

  void Build(PhysicsWorld::Impl& physics, btRigidBody& body) {
    builtFor = &body;
    raycaster = std::make_unique<ChassisRaycaster>(physics.world, body);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
    const glm::vec3 scale = chassis->transform().lossyScale();
    for (const Wheel& w : wheels) {
      // The ray starts at the top of the spring, one rest length above the wheel's resting centre:
      // at scale 1, with the centre of mass at the origin, a centre at height 0.3 and a rest
      // length of 0.3 give 0.6.
      const WheelSettings& s = w.settings;
      // Bullet places wheels in the frame of the centre of mass.
      const glm::vec3 top = (w.centre + glm::vec3(0, s.suspensionRestLength, 0)) * scale -
                            chassis->centerOfMass * scale;
      btWheelInfo& info = vehicle->addWheel(ToBullet(top), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            s.suspensionRestLength, s.radius, tuning, w.front);
      info.m_suspensionStiffness = s.suspensionStiffness;
      info.m_wheelsDampingCompression = s.suspensionCompression;
      info.m_wheelsDampingRelaxation = s.suspensionDamping;
      // Bullet takes this one in centimetres: 0.2 m becomes 20.
      info.m_maxSuspensionTravelCm = s.suspensionTravel * 100.0f;
      info.m_maxSuspensionForce = s.maxSuspensionForce;
      info.m_frictionSlip = s.friction;
      info.m_rollInfluence = s.rollInfluence;
    }
  }
};

RaycastVehicle::RaycastVehicle(Rigidbody& chassis) : impl_(std::make_unique<Impl>()) {
  impl_->chassis = &chassis;
}

RaycastVehicle::~RaycastVehicle() = default;

// Wheels are numbered in the order they are added. The rebuild starts the spin of every wheel from
// zero again.
void RaycastVehicle::AddWheel(const glm::vec3& centre, bool front, const WheelSettings& settings) {
  impl_->wheels.push_back({centre, front, settings});
  impl_->vehicle.reset();  // rebuilt with the new wheel at the next update
}

size_t RaycastVehicle::wheelCount() const {
  return impl_->wheels.size();
}

// Like the other two setters, throws std::out_of_range for a wheel that was not added.
void RaycastVehicle::SetEngineForce(size_t wheel, float newtons) {
  impl_->wheels.at(wheel).engineForce = newtons;
}

void RaycastVehicle::SetBrakeForce(size_t wheel, float newtons) {
  impl_->wheels.at(wheel).brakeForce = newtons;
}

void RaycastVehicle::SetSteering(size_t wheel, float radians) {
  impl_->wheels.at(wheel).steering = radians;
}

void RaycastVehicle::Update(float dt) {
  btRaycastVehicle* vehicle = impl_->Current();
  // The negated comparison also turns away a NaN step, which `dt <= 0` would let through.
  if (!vehicle || !(dt > 0.0f)) return;
  // A car never falls asleep: a sleeping chassis would miss its triggers and its throttle.
  vehicle->getRigidBody()->activate();
  for (size_t i = 0; i < impl_->wheels.size(); ++i) {
    const Wheel& w = impl_->wheels[i];
    const int index = static_cast<int>(i);
    // Bullet multiplies the engine force by the step itself, but takes the brake as an impulse:
    // 3000 N over 0.02 s is passed as 60. A wheel with engine force ignores its brake.
    vehicle->applyEngineForce(w.engineForce, index);
    // Bullet limits the braking impulse of one step.
    vehicle->setBrake(w.brakeForce * dt, index);
    vehicle->setSteeringValue(w.steering, index);
  }
  vehicle->updateVehicle(dt);
}

WheelState RaycastVehicle::wheel(size_t index) {
  btRaycastVehicle* vehicle = impl_->Current();
  if (!vehicle || index >= impl_->wheels.size()) return {};
  const int i = static_cast<int>(index);
  // Places the wheel by the body's present pose, so a call after the world has stepped follows the
  // moved chassis; the spring length is still the one found by the last Update.
  vehicle->updateWheelTransform(i, false);
  const btWheelInfo& info = vehicle->getWheelInfo(i);
  return {ToGlm(info.m_worldTransform.getOrigin()), info.m_rotation,
          info.m_raycastInfo.m_isInContact};
}
