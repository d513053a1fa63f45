#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"

class CarController;

// Guide lines on the ground behind the car while it reverses (on the car, beside its
// controller): from the rear bumper, two lines as wide apart as the car, bending along the path
// the rear axle takes at the wheels' present angle, with cross bars each metre; the first metre
// in `nearMaterial`, the second in `midMaterial`, the rest in `farMaterial`. They lie flat just
// over the ground under the rear wheels, above any paint on it, however the body pitches. Hidden
// while the player has switched the guide lines off (DriverAids).
class ReverseGuide : public Component {
 public:
  float length = 3.0f;   // metres behind the bumper
  int32_t segments = 9;  // pieces of each line
  MaterialRef nearMaterial;
  MaterialRef midMaterial;
  MaterialRef farMaterial;
  MaterialRef edgeMaterial;  // a dark rim round every dash, so it reads on any paint; optional

  void Awake() override;
  void LateUpdate() override;

  // Where the rear axle's middle is after backing `s` metres with the front wheels turned
  // `steerDegrees` (positive right), in the car's own frame, and which way is right of the path
  // there; the car's rear axle at `axleZ` and its wheelbase `wheelbase`.
  struct PathPoint {
    glm::vec2 position;  // x right, y along the car's forward (z)
    glm::vec2 right;
  };
  static PathPoint AlongReverse(float s, float steerDegrees, float wheelbase, float axleZ);

 private:
  // A dash and the rim under it.
  struct Dash {
    Ref<SceneObject> line;
    Ref<SceneObject> edge;
  };
  Dash AddDash(SceneObject& parent, float s);
  static SceneObject& AddPiece(SceneObject& parent, const MaterialRef& material);
  void Pose(float steerDegrees);
  void PoseDash(const Dash& dash, glm::vec2 from, glm::vec2 to) const;

  Ref<CarController> car_;
  Ref<SceneObject> lines_;
  std::vector<Dash> left_, right_, bars_;
  float axleZ_ = 0.0f, wheelbase_ = 2.6f, halfWidth_ = 0.9f, start_ = 1.0f;
  float posedAngle_ = 1e9f;  // the wheels' angle the lines were last bent for
};
