#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class ParkingManager;

// On the HUD: while the bay of the level is off the screen (or behind the view), shows `arrow`
// at the edge of the 3D view on the side the bay lies to, turned to point that way; hidden while
// the bay is in view and once the attempt is over. `arrow` is a child of this object (anchored at
// the middle, pointing right when not turned).
class BayPointer : public Component {
 public:
  Ref<SceneObject> arrow;
  float inset = 56.0f;  // canvas units between the view's edge and the arrow's middle

  void Start() override;
  void LateUpdate() override;

  // Where the arrow to a point `seen` sits (pixels from the view's middle, as WorldToScreenPoint
  // gives them less the middle, with the depth) on a view `size` pixels large, `inset` in from
  // its sides, and which way it points (degrees from the right, counter-clockwise): on the top or
  // bottom of the middle band for a point above or below the view, else on the side it lies to.
  struct Placement {
    glm::vec2 at{0.0f};
    float degrees = 0.0f;
  };
  static Placement Place(glm::vec3 seen, glm::vec2 size, float inset);

 private:
  SceneObject* Bay();

  Ref<SceneObject> bay_;
  Ref<ParkingManager> manager_;
};
