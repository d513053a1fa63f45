#pragma once

#include <array>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"

class BoxCollider;
class CarController;
class Rigidbody;

// Distance sensors in the car's bumpers (on the car, with its "Front" and "Back" box colliders):
// three beams out of each bumper find the nearest obstacle within `range`. While the car moves
// slowly the `beep` sounds, quicker as that obstacle nears and without a break at the last
// stretch, and the HUD's `display` comes up while anything is in range, each beam colouring its
// bar (`bars`: front left, centre, right, then back left, centre, right) green far off, yellow
// nearer and red close. On the ground round the bumpers, an arc out of each beam's corner or
// middle shows while that beam sees something, in `nearMaterial`, `midMaterial` or
// `farMaterial` by the same distances (no arcs without the materials). Off while the player has
// switched the sensors off (DriverAids).
class ParkingSensors : public Component {
 public:
  float range = 2.5f;         // metres from the bumper
  float activeSpeed = 15.0f;  // km/h up to which the sensors watch
  Ref<AudioSource> beep;
  Ref<SceneObject> display;
  std::vector<Ref<Image>> bars;
  Color nearColor{0.95f, 0.2f, 0.15f, 1.0f};
  Color midColor{1.0f, 0.8f, 0.1f, 1.0f};
  Color farColor{0.3f, 0.85f, 0.4f, 1.0f};
  MaterialRef nearMaterial;
  MaterialRef midMaterial;
  MaterialRef farMaterial;

  // Seconds between beeps for an obstacle `distance` metres off: 0 means one unbroken tone,
  // a negative value silence (nothing within `range`).
  static float BeepInterval(float distance, float range);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Metres from the bumper to the nearest obstacle of each beam (range when none), as last
  // measured.
  const std::array<float, 6>& distances() const { return distances_; }

 private:
  void Measure();
  void Sound(float nearest);
  void ShowBars(float nearest);
  void BuildArcs();
  SceneObject& AddArc(SceneObject& arcs, glm::vec3 origin, float outward, float across);
  void ShowArcs();
  enum class Band { Near, Mid, Far, Clear };
  Band BandOf(float distance) const;

  Ref<CarController> car_;
  Ref<Rigidbody> body_;  // the car's, which its beams look past
  Ref<BoxCollider> front_, back_;
  Ref<SceneObject> arcs_;
  std::array<Ref<SceneObject>, 6> arc_;  // by beam
  std::array<Band, 6> shownBand_{};
  std::array<float, 6> distances_{};
  float sinceBeep_ = 0.0f;
  bool toneOn_ = false;
};
