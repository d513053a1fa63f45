#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// A keyboard-and-wheel camera circling `targetObject`: W/S up and down, A/D left and right
// around the aim point, Q/E slide camera and aim point sideways together, the wheel changes the
// distance. Every frame it goes back to `orbitDistance` from the aim point and faces it. Its
// gizmo is the aim: a red line to it and a red sphere on it. Runs after the frame updates, so
// that it follows a target to where that ends the frame.
class CameraMovement : public Component {
 public:
  Ref<SceneObject> targetObject;
  glm::vec3 targetPosOffset{0.0f};
  float orbitSpeed = 0.0f;
  float orbitDistance = 0.0f;
  float zoomSpeed = 0.0f;
  float panSpeed = 0.0f;
  glm::vec3 targetPos{0.0f};

  void LateUpdate() override;
  void OnDrawGizmos() override;

 private:
  void Orbiting();
  void OrbitInDirection(const glm::vec3& direction);
  void Zooming();
  void Panning();
  void ReapplyDistance();
  // Moves the camera by `offset` along its own axes.
  void Translate(const glm::vec3& offset);
};
