/*
 * Turns an object's transform and lens fields into view and projection matrices, and maps points
 * between the screen and the world with them. Both mappings go through the scene's viewport, the
 * screen less its reserved edges, so they shift together when a reservation changes. Enabled
 * cameras stand in one shared list that the enable and disable hooks keep, and the main camera is
 * looked up there on every call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace {

// Plain pointers in the order the cameras were enabled; a camera must leave the list before it is
// destroyed.
std::vector<Camera*>& live() {
  static std::vector<Camera*> cameras;
  return cameras;
}

struct ReservedEdges {
  int32_t bottom = 0;
  int32_t top = 0;
};

ReservedEdges& reserved() {
  static ReservedEdges edges;
  return edges;
}

}  // namespace

bool Camera::Viewport::Contains(glm::vec2 screen) const {
  return screen.x >= static_cast<float>(x) && screen.x <= static_cast<float>(x + width) &&
         screen.y >= static_cast<float>(y) && screen.y <= static_cast<float>(y + height);
}

Camera::Viewport Camera::SceneViewport() {
  const int32_t width = std::max(1, Screen::width()), height = std::max(1, Screen::height());
  // The scene keeps at least half the screen whatever an overlay asks for.
  const int32_t most = height / 2;
  const int32_t bottom = std::clamp(reserved().bottom, 0, most);
  // The bottom edge is served first and the top gets the rest of the half: on a screen 1000 pixels
  // high, requests of 400 and 300 become 400 and 100, leaving the scene 500.
  const int32_t top = std::clamp(reserved().top, 0, most - bottom);
  return {0, bottom, width, height - bottom - top};
}

void Camera::ReserveScreenEdges(int32_t bottom, int32_t top) {
  // Stored uncut and limited only when read, so the full request still counts after the screen
  // changes size.
  reserved() = {std::max(0, bottom), std::max(0, top)};
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  // Our world has x to the right of +z with y up (a left-handed frame), the projection's view
  // space is right-handed: mirror x so that the object's right is the screen's right.
  return glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) *
         glm::lookAt(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  // A near plane at or below zero would break the perspective division, and the far plane has to
  // lie beyond it.
  const float nearPlane = std::max(nearClipPlane, 1e-3f);
  return glm::perspective(fov, aspect, nearPlane, std::max(farClipPlane, nearPlane * 2.0f));
}

Camera::Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const Viewport view = SceneViewport();
  const glm::vec2 ndc((screen.x - view.x) / view.width * 2.0f - 1.0f,
                      (screen.y - view.y) / view.height * 2.0f - 1.0f);
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix(view.aspect()) * ViewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // Unprojecting leaves w different from 1, so divide before use. The ray therefore starts on the
  // near plane, not at the eye.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const Viewport port = SceneViewport();
  const glm::vec4 clip = ProjectionMatrix(port.aspect()) * view;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // View space looks along -z, so the negated z is positive in front. Behind the camera it is
  // negative and x and y come out mirrored: check z before using them.
  return {port.x + (ndc.x + 1.0f) * 0.5f * port.width, port.y + (ndc.y + 1.0f) * 0.5f * port.height,
          -view.z};
}

void Camera::OnEnable() {
  live().push_back(this);
}

void Camera::OnDisable() {
  std::erase(live(), this);
}

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  for (Camera* camera : live()) {
    // The list is shared between engines, so cameras of another world are passed over; among
    // several tagged ones the first enabled wins.
    if (camera->sceneObject().world() == engine && camera->sceneObject().CompareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::all() {
  // This is the live list itself: enabling or disabling a camera while looping over it invalidates
  // the loop.
  return live();
}

namespace {

const ComponentRegistration<Camera> registration(
    "Camera",
    "A perspective view from its object; the one tagged \"MainCamera\" is the one the screen "
    "shows.",
    [](auto& type) {
      type.Field("fieldOfView", &Camera::fieldOfView, "Vertical field of view in degrees.")
          .Field("nearClipPlane", &Camera::nearClipPlane, "Nearest distance drawn.")
          .Field("farClipPlane", &Camera::farClipPlane, "Farthest distance drawn.")
          .Field("backgroundColor", &Camera::backgroundColor, "Colour behind everything drawn.");
    });

}  // namespace
