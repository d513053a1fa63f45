/*
 * Measures the free distance around the car and turns the nearest reading into beeps and coloured
 * bars. Update runs Measure only while the sensors should watch, then passes the smallest of the
 * six distances to Sound and ShowBars. A distance equal to the range stands for nothing found, so
 * filling the array with it is enough to silence the sound and hide the display.
 */
#include "platform/vehicle/ParkingSensors.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ParkingAids.h"

namespace {

const ComponentRegistration<ParkingSensors> registration("ParkingSensors", [](auto& type) {
  type.Field("range", &ParkingSensors::range)
      .Field("activeSpeed", &ParkingSensors::activeSpeed)
      .Field("beep", &ParkingSensors::beep)
      .Field("display", &ParkingSensors::display)
      .Field("bars", &ParkingSensors::bars)
      .Field("nearColor", &ParkingSensors::nearColor)
      .Field("midColor", &ParkingSensors::midColor)
      .Field("farColor", &ParkingSensors::farColor);
});

constexpr float kSteady = 0.3f;       // metres: closer than this the tone holds
constexpr float kQuickest = 0.08f;    // seconds between beeps just outside it
constexpr float kSlowest = 0.8f;      // at the edge of the range
constexpr float kBeamSpread = 0.75f;  // the side beams at this share of the half width
constexpr float kDimAlpha = 0.18f;    // a bar with nothing ahead of it

// A car without this child or its box collider gets null, and the beams of that bumper then read
// as clear.
BoxCollider* BumperOf(const SceneObject& car, const char* name) {
  const SceneObject* bumper = car.Find(name);
  return bumper ? bumper->GetComponent<BoxCollider>() : nullptr;
}

}  // namespace

float ParkingSensors::BeepInterval(float distance, float range) {
  if (!(distance < range)) return -1.0f;  // also a NaN
  if (distance <= kSteady) return 0.0f;
  // Runs from 0 to 1 over the beeping zone. With a range of 2.5, an obstacle at 1.4 m gives 1.1 /
  // 2.2 = 0.5 and so 0.44 s. The floor avoids dividing by almost nothing when the range barely
  // exceeds the steady distance.
  const float t = (distance - kSteady) / std::max(range - kSteady, 0.01f);
  return kQuickest + (kSlowest - kQuickest) * t;
}

void ParkingSensors::Awake() {
  car_ = sceneObject().GetComponent<CarController>();
  front_ = BumperOf(sceneObject(), "Front");
  back_ = BumperOf(sceneObject(), "Back");
  distances_.fill(range);
}

void ParkingSensors::Update() {
  const CarController* car = car_.get();
  // A time scale of 0, as in a pause, also silences the sensors.
  const bool watching = car && ParkingAids::sensorsOn() && Time::timeScale() > 0.0f &&
                        std::abs(car->speed()) <= activeSpeed;
  if (watching) {
    Measure();
  } else {
    distances_.fill(range);
  }
  const float nearest = *std::min_element(distances_.begin(), distances_.end());
  Sound(nearest);
  ShowBars(nearest);
}

void ParkingSensors::OnDisable() {
  if (AudioSource* source = beep.get()) source->Stop();
  // Matches the stopped source, so that the tone can start again once the component is enabled.
  toneOn_ = false;
}

void ParkingSensors::Measure() {
  PhysicsWorld& physics = PhysicsWorld::Get();
  const Transform& car = transform();
  size_t beam = 0;
  for (const BoxCollider* bumper : {front_.get(), back_.get()}) {
    // The beam index is 0 for the front bumper and 3 for the back one, whose beams point
    // backwards.
    const float outward = beam == 0 ? 1.0f : -1.0f;
    for (const float across : {-kBeamSpread, 0.0f, kBeamSpread}) {
      float& distance = distances_[beam++];
      // Set before the ray is cast, so a miss or an absent bumper leaves no old reading.
      distance = range;
      if (!bumper) continue;
      // From just outside the bumper's face, so the car never sees itself.
      const glm::vec3 half = bumper->size * 0.5f;
      const glm::vec3 local =
          bumper->center + glm::vec3(across * half.x, 0.0f, outward * (half.z + 0.02f));
      const glm::vec3 origin = bumper->transform().TransformPoint(local);
      RaycastHit hit;
      if (physics.Raycast(origin, car.forward() * outward, range, hit)) distance = hit.distance;
    }
  }
}

void ParkingSensors::Sound(float nearest) {
  AudioSource* source = beep.get();
  if (!source) return;
  const float interval = BeepInterval(nearest, range);
  const bool steady = interval == 0.0f;
  // Acts only on a change, so the unbroken tone is started once and not in every frame.
  if (steady != toneOn_) {
    source->loop = steady;
    steady ? source->Play() : source->Stop();
    toneOn_ = steady;
  }
  // Capped at the longest pause: after a silence the first beep comes at once, and the sum does
  // not grow without end.
  sinceBeep_ = std::min(sinceBeep_ + Time::deltaTime(), kSlowest);
  // An interval of 0 is the steady tone handled above, and a negative one is silence.
  if (interval > 0.0f && sinceBeep_ >= interval) {
    source->Play();
    sinceBeep_ = 0.0f;
  }
}

void ParkingSensors::ShowBars(float nearest) {
  const bool shown = nearest < range;
  if (SceneObject* panel = display.get(); panel && panel->activeSelf() != shown) {
    panel->SetActive(shown);
  }
  if (!shown) return;
  for (size_t i = 0; i < bars.size() && i < distances_.size(); ++i) {
    Image* bar = bars[i].get();
    if (!bar) continue;
    const float d = distances_[i];
    // With a range of 2.5 m, a bar is near below 0.75 m, middle below 1.625 m and far beyond that.
    Color c = d < range * 0.3f ? nearColor : d < range * 0.65f ? midColor : farColor;
    // While another beam has found something, a clear beam keeps the far colour but is dimmed.
    if (!(d < range)) c.a = kDimAlpha;
    bar->color = c;
  }
}
