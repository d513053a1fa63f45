#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// On the HUD: while the bay of the level is off the screen (or behind the view), shows `arrow`
// at the side edge of the 3D view (or the top or bottom of its middle band), on the line from the
// view's middle toward the bay, turned to point at it; hidden while the bay is in view and once the
// attempt is over. `arrow` is a child of this object (anchored at the middle, pointing right when
// not turned).
class BayPointer : public Component {
 public:
  Ref<SceneObject> arrow;
  float inset = 56.0f;  // canvas units between the view's edge and the arrow's middle

  void LateUpdate() override;

  // Where on the edge of a view `size` pixels large, `inset` in from its sides and within the
  // middle 30 % of its height, the arrow to a point
  // `toward` (pixels from the view's middle; behind the camera already turned round) sits, from
  // the middle.
  static glm::vec2 EdgePoint(glm::vec2 toward, glm::vec2 size, float inset);

 private:
  SceneObject* Bay();

  Ref<SceneObject> bay_;
};
