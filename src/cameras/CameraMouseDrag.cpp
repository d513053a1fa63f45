/*
 * Keeps an orbit as two angles, mouseX and mouseY, and a distance, and turns them into a camera
 * pose once a frame in LateUpdate. Input changes the angles and the distance goal first, then
 * Place builds the wanted position, eases toward it, lifts it off the ground and aims at the
 * target. The position and distance fields carry the eased state from frame to frame, so the next
 * frame starts from where this one ended.
 */
#include "cameras/CameraMouseDrag.h"

#include <algorithm>
#include <cmath>

#include "cameras/CameraMath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {

// Zoom restarts its goal from the current distance at each input above this, so without the
// threshold a faint reading would cut a running zoom short: at distance 10 on the way to 8, a
// wheel of 0.01 with sensitivity 5 would reset the goal to 9.95.
constexpr float kWheelDeadZone = 0.02f;
// A pinch across the whole height of the screen counts as this many scroll-axis units.
constexpr float kPinchStepsPerScreen = 2.0f;

// Lists only the settings; running state such as mouseX, desiredDistance and velocity is public in
// the class but left out here.
const ComponentRegistration<CameraMouseDrag> registration(
    "CameraMouseDrag",
    "Orbits a target: a drag turns and tilts the camera, the wheel or a pinch moves it closer or "
    "farther.",
    [](auto& type) {
      type.Field("target", &CameraMouseDrag::target, "The object the camera circles and looks at.")
          .Field("distance", &CameraMouseDrag::distance,
                 "Starting distance from the target; clamped between minDistance and maxDistance.")
          .Field("minDistance", &CameraMouseDrag::minDistance,
                 "Closest the wheel or a pinch brings the camera.")
          .Field("maxDistance", &CameraMouseDrag::maxDistance,
                 "Farthest the wheel or a pinch takes the camera.")
          .Field("horizontalMouseSensitivity", &CameraMouseDrag::horizontalMouseSensitivity,
                 "How far a sideways drag turns the camera around the target.")
          .Field("verticalMouseSensitivity", &CameraMouseDrag::verticalMouseSensitivity,
                 "How far an upward or downward drag tilts the camera.")
          .Field("mouseWheelSensitivity", &CameraMouseDrag::mouseWheelSensitivity,
                 "How far one wheel step (or pinch step) changes the distance.")
          .Field("verticalMinAngle", &CameraMouseDrag::verticalMinAngle,
                 "Lowest tilt in degrees (negative looks up from below the target's level).")
          .Field("verticalMaxAngle", &CameraMouseDrag::verticalMaxAngle, "Highest tilt in degrees.")
          .Field("smoothing", &CameraMouseDrag::smoothing,
                 "Seconds the camera takes to catch up with where a drag puts it.")
          .Field("distanceSmoothing", &CameraMouseDrag::distanceSmoothing,
                 "Seconds the camera takes to catch up with a new distance.")
          .Field("followTargetsRotation", &CameraMouseDrag::followTargetsRotation,
                 "Turns the camera with the target when the target turns.")
          .Field("canDrag", &CameraMouseDrag::canDrag,
                 "Whether drags move the camera now; off until something (DragWhileActive) allows "
                 "it.");
    });

}  // namespace

// Whole turns are removed only beyond 360 either way, so 400 becomes 40, while 350 stays 350 and
// is then cut to max, not read as -10. min must not exceed max.
float CameraMouseDrag::ClampAngle(float angle, float min, float max) {
  while (angle < -360.0f || angle > 360.0f) angle += angle < -360.0f ? 360.0f : -360.0f;
  return std::clamp(angle, min, max);
}

void CameraMouseDrag::Start() {
  // The default distance of 0 becomes minDistance here. The goal is set to match, so no zoom runs
  // at the start.
  distance = std::clamp(distance, minDistance, maxDistance);
  desiredDistance = distance;
  mouseX = 0.0f;
  mouseY = 20.0f;
}

void CameraMouseDrag::OnEnable() {
  firstFrame = true;
}

void CameraMouseDrag::LateUpdate() {
  // Without canDrag the camera also stops following the target, since Place is skipped too.
  if (!canDrag || !target) return;
  const bool uiOwnsPointer = PointerOwnedByUi();
  const float pinch = uiOwnsPointer ? 0.0f : PinchSteps();
  // Two fingers are a pinch, so they must not turn the camera as well.
  if (!uiOwnsPointer && Input::touchCount() < 2) Turn();
  mouseY = ClampAngle(mouseY, verticalMinAngle, verticalMaxAngle);
  Zoom(Input::GetAxis("Mouse ScrollWheel") + pinch);
  const SceneObject& followed = *target;
  Place(PhysicsWorld::RenderedPositionOf(followed), PhysicsWorld::RenderedRotationOf(followed));
}

bool CameraMouseDrag::PointerOwnedByUi() {
  const Engine* engine = Engine::Current();
  const UiSystem* ui = engine ? engine->FindSubsystem<UiSystem>() : nullptr;
  if (!ui) return false;
  for (int32_t i = 0; i < Input::touchCount(); ++i) {
    // One captured finger is enough to hold back both turning and pinching.
    if (ui->Captured(Input::GetTouch(i).fingerId)) return true;
  }
  return false;
}

float CameraMouseDrag::PinchSteps() {
  if (Input::touchCount() != 2) {
    pinchSpan_ = -1.0f;
    return 0.0f;
  }
  const float span = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
  const float previous = pinchSpan_;
  pinchSpan_ = span;
  // The first frame of a pinch has nothing to compare with and only records the span. After that,
  // spreading by 100 pixels on a screen 1000 high gives 0.2 steps.
  if (previous < 0.0f) return 0.0f;
  const float screen = static_cast<float>(std::max(1, Screen::height()));
  return (span - previous) / screen * kPinchStepsPerScreen;
}

void CameraMouseDrag::Turn() {
  if (!Input::GetMouseButton(0)) return;
  mouseX += Input::GetAxis("Mouse X") * horizontalMouseSensitivity;
  // Subtracted, so a positive Mouse Y lowers the tilt and with it the camera.
  mouseY -= Input::GetAxis("Mouse Y") * verticalMouseSensitivity;
}

// Runs every frame, even with no input, because each call moves the distance one smoothing step
// on. The final clamp holds the limits even if velocity left from an earlier zoom carries past
// them.
void CameraMouseDrag::Zoom(float wheel) {
  if (std::abs(wheel) > kWheelDeadZone) {
    desiredDistance =
        std::clamp(distance - wheel * mouseWheelSensitivity, minDistance, maxDistance);
  }
  distance = camera_math::SmoothDamp(distance, desiredDistance, velocityDistance, distanceSmoothing,
                                     Time::deltaTime());
  distance = std::clamp(distance, minDistance, maxDistance);
}

void CameraMouseDrag::Place(const glm::vec3& targetPosition, const glm::quat& targetRotation) {
  const glm::quat tilt = glm::angleAxis(glm::radians(mouseY), glm::vec3(1, 0, 0));
  const glm::quat turn = glm::angleAxis(glm::radians(mouseX), glm::vec3(0, 1, 0));
  // Tilt applies first and the turn about the vertical second, which keeps the horizon level. At
  // tilt 20 and distance 10 the camera sits about 3.4 above the target and 9.4 back.
  rotation = turn * tilt;
  const glm::vec3 offset(0.0f, 0.0f, -distance);
  const glm::quat orbit = followTargetsRotation ? targetRotation * rotation : rotation;
  desiredPosition = targetPosition + orbit * offset;
  // After enabling, jump straight to the spot instead of gliding in from an old position.
  if (firstFrame) {
    position = desiredPosition;
    firstFrame = false;
  } else {
    position =
        camera_math::SmoothDamp(position, desiredPosition, velocity, smoothing, Time::deltaTime());
  }
  KeepAboveGround();
  Transform& own = transform();
  own.setPosition(position);
  // Aimed from the final position, after smoothing and the ground check, so the target stays
  // centred while the camera lags behind.
  own.setRotation(
      camera_math::LookRotation(targetPosition - position, glm::vec3(0, 1, 0), own.rotation()));
}

void CameraMouseDrag::KeepAboveGround() {
  RaycastHit hit;
  // With the camera at height 2.4 over ground at 2, the ray hits and the height becomes 3.
  if (PhysicsWorld::Get().Raycast(position, glm::vec3(0, -1, 0), 1.0f, hit)) {
    position = hit.point + glm::vec3(0, 1, 0);
  }
}
