#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Orbits `target`: dragging with the primary pointer turns and tilts the camera, the wheel (or a
// two-finger pinch on a touch screen) moves it closer or farther; distance and position are
// smoothed, the camera keeps at least 1 unit above what lies just below it and looks at the
// target. It does nothing until `canDrag` is on. A drag that starts on a widget belongs to the
// widget. Runs after the frame updates so that it sees where the target ends the frame.
class CameraMouseDrag : public Component {
 public:
  Ref<SceneObject> target;
  float distance = 0.0f;
  float minDistance = 5.0f;
  float maxDistance = 13.0f;
  float horizontalMouseSensitivity = 5.0f;
  float verticalMouseSensitivity = 5.0f;
  float mouseWheelSensitivity = 5.0f;
  float verticalMinAngle = -40.0f;
  float verticalMaxAngle = 80.0f;
  float smoothing = 0.05f;
  float distanceSmoothing = 0.05f;
  bool followTargetsRotation = false;
  glm::vec3 position{0.0f};
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  float desiredDistance = 0.0f;
  float velocityDistance = 0.0f;
  glm::vec3 desiredPosition{0.0f};
  glm::vec3 velocity{0.0f};
  glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
  bool firstFrame = true;
  bool canDrag = false;

  // Brings the angle within one turn of zero, then clamps it to [min, max].
  float ClampAngle(float angle, float min, float max);

  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  // A drag or pinch of a finger that went down on the UI is the UI's.
  static bool PointerOwnedByUi();
  // Scroll-axis units from two fingers spreading (positive) or closing since the last frame.
  float PinchSteps();
  void Turn();
  void Zoom(float wheel);
  void Place(const glm::vec3& targetPosition, const glm::quat& targetRotation);
  void KeepAboveGround();

  float pinchSpan_ = -1.0f;  // pixels between the two fingers last frame; negative: no pinch
};
