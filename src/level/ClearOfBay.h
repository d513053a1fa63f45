#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// On a HUD widget (the parking countdown): while it shows, keeps it off the bay as the main
// camera shows it. It stays at whichever of its `spots` (anchored positions, the first preferred)
// it has while that one is clear of the bay, and otherwise moves to the first that is (the one
// least over the bay when none is), `margin` canvas units kept around it; a spot that would leave
// the 3D view (a narrow window, the advert strip) or lie over one of the `avoid` widgets is passed
// over.
class ClearOfBay : public Component {
 public:
  std::vector<glm::vec2> spots;
  float margin = 16.0f;
  std::vector<Ref<SceneObject>> avoid;  // widgets a spot must keep clear of (the controls)

  void LateUpdate() override;

  // A box on the screen, in pixels from the lower-left corner.
  struct Box {
    glm::vec2 low{0.0f}, high{0.0f};
    float Overlap(const Box& other) const;
    bool Inside(const Box& area) const;
  };
  // Which of `boxes` to take for a widget now in `current`, the bay in `bay`: never one that
  // leaves the 3D view `view` (the first when all do).
  static size_t Choose(const std::vector<Box>& boxes, size_t current, const Box& bay,
                       const Box& view);

 private:
  bool BayOnScreen(Box& box);
  static bool Footprint(const SceneObject& object, Box& box);
  bool OverWidget(const Box& box) const;
  SceneObject* Bay();

  size_t current_ = 0;
  std::vector<Box> boxes_;  // the spots' boxes this frame, kept for their memory
  Ref<SceneObject> bay_;
};
