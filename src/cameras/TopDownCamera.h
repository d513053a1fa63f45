#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

// Looks straight down on `target` and the bay of the active level with one steady framing for
// the attempt: turned so that the bay lies up the screen from where the car stood when the view
// first showed, and high enough that both fit, with `margin` units to spare, inside the part of
// the view the HUD leaves free: below the lowest of the `hudTopRow` widgets on show and at least
// `hudTop` of the view's height, above `hudBottom` of it. The bay
// sits on the screen's middle line, clear of the HUD's side widgets. The framing changes only
// when the car leaves what the view shows: it then grows, at once, to hold the car again. Switching
// away and back keeps it; a new attempt is a new scene.
class TopDownCamera : public Component {
 public:
  Ref<SceneObject> target;
  float margin = 3.0f;                        // world units kept free around the car and the bay
  float minHeight = 18.0f;                    // never closer than this above them
  float hudTop = 0.24f;                       // share of the view's height under the HUD's top row
  float hudBottom = 0.06f;                    // and above the bottom row
  std::vector<Ref<RectTransform>> hudTopRow;  // the clock, the time limit, the promotion card

  void LateUpdate() override;

 private:
  SceneObject* Bay();
  void Frame(glm::vec3 car, glm::vec3 bay);
  glm::vec2 InFrame(glm::vec3 world) const;  // across the view and up it
  bool Shows(glm::vec2 point) const;
  void Grow(glm::vec2 point);
  void Aim();
  float TopShare() const;

  Ref<SceneObject> bay_;
  bool framed_ = false;
  glm::vec2 up_{0.0f, 1.0f};                    // world x, z of the screen's up
  glm::vec2 low_{0.0f}, high_{0.0f};            // the framed area, in (across, up)
  glm::vec2 shownLow_{0.0f}, shownHigh_{0.0f};  // what the view's free part shows of it
  float ground_ = 0.0f;
};
