/*
 * Places a camera behind and above a tagged target, at distances scaled to the target's size. At
 * start it finds the target, measures its solid boxes once and chooses between two modes. A camera
 * directly under its target gets a fixed local pose and is then left alone; otherwise each late
 * update eases its position towards the wanted spot and turns it to face the target.
 */
#include "platform/render/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Fitting stops here: a toy or a lorry keeps a usable view.
constexpr float kSmallest = 0.8f;
constexpr float kLargest = 1.8f;

// How far every solid box collider at or below `object` reaches along the target's facing and
// up from its origin.
struct Reach {
  // Starts inside out, so that the first box sets both ends; if no box is found, front stays below
  // back and SizeOf returns zero.
  float back = std::numeric_limits<float>::max();
  float front = std::numeric_limits<float>::lowest();
  float top = 0.0f;
};

void AddBoxes(const Transform& frame, const SceneObject& object, Reach& reach) {
  for (size_t i = 0; i < object.componentCount(); ++i) {
    const auto* box = dynamic_cast<const BoxCollider*>(object.component(i));
    if (!box || box->isTrigger) continue;
    // Two opposite corners are enough while the box's axes line up with the target's; for a box
    // turned against it, the other corners are not measured.
    for (const float end : {-0.5f, 0.5f}) {
      const glm::vec3 world = object.transform().TransformPoint(box->center + box->size * end);
      const glm::vec3 local = frame.InverseTransformPoint(world);
      reach.back = std::min(reach.back, local.z);
      reach.front = std::max(reach.front, local.z);
      reach.top = std::max(reach.top, local.y);
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) AddBoxes(frame, *object.child(i), reach);
}

glm::quat Looking(glm::vec3 direction) {
  const glm::vec3 d = glm::normalize(direction);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Positive pitch looks down: direction (0, -1, 1) gives pitch 45 and yaw 0. The clamp keeps a
  // rounding error in the normalized y from making asin return NaN. The direction must not be
  // zero.
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  return Transform::FromEuler({pitch, yaw, 0.0f});
}

}  // namespace

float ChaseCamera::SizeFactor(glm::vec2 size, glm::vec2 reference) {
  // Without a usable size, as for a target with no boxes, the view keeps its reference distances;
  // written with a negation so that NaN lands here too.
  if (!(size.x > 0.0f && size.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
  // A target 6.3 long against 4.2, at equal height, gives 1.5, so a distance of 7.5 becomes 11.25;
  // one 12.6 long would give 3 and is held at 1.8.
  return std::clamp(std::max(size.x / reference.x, size.y / reference.y), kSmallest, kLargest);
}

glm::vec2 ChaseCamera::SizeOf(const SceneObject& target) {
  Reach reach;
  AddBoxes(target.transform(), target, reach);
  return reach.front > reach.back ? glm::vec2(reach.front - reach.back, reach.top)
                                  : glm::vec2(0.0f);
}

void ChaseCamera::Start() {
  if (Engine* world = sceneObject().world()) target_ = world->FindWithTag(targetTag);
  if (!target_) return;
  // Worked out only here: later changes to the reference size or the target's colliders don't move
  // the view.
  factor_ = SizeFactor(SizeOf(*target_), {referenceLength, referenceHeight});
  riding_ = sceneObject().parent() == target_.get();
  // A blend of 1 puts the camera in place at once, instead of letting it glide in from where the
  // scene has it.
  riding_ ? Ride() : Place(1.0f);
}

void ChaseCamera::LateUpdate() {
  // At damping 4 and 60 frames a second it covers about 7% of the gap per frame. The cap stops a
  // frame longer than 0.25 s from overshooting.
  if (!riding_) Place(std::min(1.0f, damping * Time::deltaTime()));
}

void ChaseCamera::Ride() {
  Transform& own = transform();
  const glm::vec3 at(0.0f, Fitted(height), -Fitted(distance));
  own.setLocalPosition(at);
  own.setLocalRotation(Looking(glm::vec3(0.0f, Fitted(lookHeight), 0.0f) - at));
}

void ChaseCamera::Place(float blend) {
  if (!target_) return;
  // The car as it is drawn, so that camera and car move together between physics steps.
  const glm::vec3 targetPosition = PhysicsWorld::RenderedPositionOf(*target_);
  glm::vec3 back = PhysicsWorld::RenderedRotationOf(*target_) * glm::vec3(0, 0, 1);
  // Despite its name this is the target's facing, subtracted below to get behind it. Flattened, so
  // that pitching on a slope doesn't swing the camera up or down; a target facing straight up or
  // down falls back to +z.
  back.y = 0.0f;
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
  const glm::vec3 wanted =
      targetPosition - back * Fitted(distance) + glm::vec3(0, Fitted(height), 0);
  Transform& own = transform();
  const glm::vec3 at = own.position() + (wanted - own.position()) * blend;
  own.setPosition(at);
  // Aimed from the eased position, not the wanted one, so the target stays centred while the
  // camera lags.
  const glm::vec3 look = targetPosition + glm::vec3(0, Fitted(lookHeight), 0) - at;
  if (glm::length(look) < 1e-4f) return;
  own.setRotation(Looking(look));
}

namespace {

const ComponentRegistration<ChaseCamera> registration(
    "ChaseCamera",
    "Follows behind and above the car, looking at it and easing after it; larger cars are viewed "
    "from farther out.",
    [](auto& type) {
      type.Field("targetTag", &ChaseCamera::targetTag, "The tag of the object followed.")
          .Field("distance", &ChaseCamera::distance, "Metres behind a car of the reference size.")
          .Field("height", &ChaseCamera::height, "Metres above a car of the reference size.")
          .Field("lookHeight", &ChaseCamera::lookHeight,
                 "Metres above the car's origin the camera looks at.")
          .Field("damping", &ChaseCamera::damping, "How quickly the camera catches up, per second.")
          .Field("referenceLength", &ChaseCamera::referenceLength,
                 "Length in metres of the car the distances are for.")
          .Field("referenceHeight", &ChaseCamera::referenceHeight,
                 "Height in metres of the car the distances are for.");
    });

}  // namespace
