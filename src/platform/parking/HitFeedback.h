#pragma once

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

// What a counted hit feels like: the hit counter on the HUD swells and flashes, the view jolts
// and a knock sounds. The obstacles call `Hit` on the level scene's one HitFeedback; it should
// come after the cameras in the scene, so that the jolt lands on where they have put the view.
class HitFeedback : public Component {
 public:
  Ref<Text> counter;  // the HUD's hit count
  Color flashColor{1.0f, 0.9f, 0.25f, 1.0f};
  float swell = 0.7f;      // how much larger the counter grows at first
  float shake = 0.15f;     // metres the view jolts at first
  float duration = 0.45f;  // seconds, real time, for the swell and the jolt to die away
  Ref<AudioSource> sound;

  void Hit();

  void Update() override;      // takes last frame's jolt back before anything moves the view
  void LateUpdate() override;  // swells the counter and jolts the view for this frame

  // The scene's feedback for a counted hit, if it has one.
  static void HitIn(const Engine& engine);

 private:
  void Settle();

  float left_ = 0.0f;  // seconds of feedback still to run
  Color counterColor_;
  bool flashing_ = false;
  Ref<SceneObject> jolted_;  // the camera moved last frame, and by how much
  glm::vec3 jolt_{0.0f};
};
