#include "platform/parking/ParkingSensors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/car/CarController.h"
#include "platform/car/DriverAids.h"
#include "platform/car/GroundMarks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {

const ComponentRegistration<ParkingSensors> registration(
    "ParkingSensors",
    "Distance sensors in the bumpers: beeps quicker as an obstacle nears, and coloured HUD bars "
    "and ground arcs show how close.",
    [](auto& type) {
      type.Field("range", &ParkingSensors::range, "Metres from the bumper the sensors see.")
          .Field("activeSpeed", &ParkingSensors::activeSpeed,
                 "Speed in km/h up to which the sensors watch.")
          .Field("beep", &ParkingSensors::beep, "The beep.")
          .Field("display", &ParkingSensors::display,
                 "The HUD's sensor display, shown while anything is in range.")
          .Field("bars", &ParkingSensors::bars,
                 "The display's bars: front left, centre, right, then back left, centre, right.")
          .Field("nearColor", &ParkingSensors::nearColor, "Bar colour for an obstacle close by.")
          .Field("midColor", &ParkingSensors::midColor,
                 "Bar colour for an obstacle at middle distance.")
          .Field("farColor", &ParkingSensors::farColor, "Bar colour for an obstacle far off.")
          .Field(
              "nearMaterial", &ParkingSensors::nearMaterial,
              "Ground arc material for an obstacle close by (no arcs without the three materials).")
          .Field("midMaterial", &ParkingSensors::midMaterial,
                 "Ground arc material for an obstacle at middle distance.")
          .Field("farMaterial", &ParkingSensors::farMaterial,
                 "Ground arc material for an obstacle far off.");
    });

constexpr float kSteady = 0.3f;       // metres: closer than this the tone holds
constexpr float kQuickest = 0.08f;    // seconds between beeps just outside it
constexpr float kSlowest = 0.8f;      // at the edge of the range
constexpr float kBeamSpread = 0.75f;  // the side beams at this share of the half width
constexpr float kDimAlpha = 0.18f;    // a bar with nothing ahead of it
constexpr float kNearShare = 0.3f;    // of the range: red closer than this
constexpr float kMidShare = 0.65f;    // yellow closer than this, green beyond
// Where each bumper's beams start across it, left to right, in shares of its half width.
constexpr std::array<float, 3> kBeams = {-kBeamSpread, 0.0f, kBeamSpread};
// Metres the box round a bumper's beams reaches past them, for the rounding of their ends.
constexpr float kBeamBoxSlack = 0.01f;

// The arcs on the ground: each round a point `kArcInset` inside its beam's start, `kArcGap`
// beyond the bumper, `kArcPieces` chords over twice `kArcSpan` degrees; the corner beams' arcs
// turn `kCornerTurn` degrees to their side so that they wrap the corners.
constexpr float kArcInset = 0.3f;
constexpr float kArcGap = 0.5f;
constexpr int kArcPieces = 8;
constexpr float kArcSpan = 32.0f;
constexpr float kCornerTurn = 35.0f;
constexpr float kArcWidth = 0.16f;
constexpr float kArcLift = 0.035f;  // over the ground and any paint on it

BoxCollider* BumperOf(const SceneObject& car, const char* name) {
  const SceneObject* bumper = car.Find(name);
  return bumper ? bumper->GetComponent<BoxCollider>() : nullptr;
}

}  // namespace

float ParkingSensors::BeepInterval(float distance, float range) {
  if (!(distance < range)) return -1.0f;  // also a NaN
  if (distance <= kSteady) return 0.0f;
  const float t = (distance - kSteady) / std::max(range - kSteady, 0.01f);
  return kQuickest + (kSlowest - kQuickest) * t;
}

void ParkingSensors::Awake() {
  car_ = sceneObject().GetComponent<CarController>();
  body_ = sceneObject().GetComponent<Rigidbody>();
  front_ = BumperOf(sceneObject(), "Front");
  back_ = BumperOf(sceneObject(), "Back");
  distances_.fill(range);
  shownBand_.fill(Band::Clear);
  if (nearMaterial && midMaterial && farMaterial) BuildArcs();
}

// Round the point where each beam starts, in the car's plan (x right, z forward), from the
// bumpers as they are now: the same points the beams are cast from.
void ParkingSensors::BuildArcs() {
  SceneObject& arcs = sceneObject().AddChild(std::make_unique<SceneObject>("SensorArcs"));
  arcs_ = &arcs;
  const Transform& car = transform();
  size_t beam = 0;
  for (const BoxCollider* bumper : {front_.get(), back_.get()}) {
    const float outward = beam == 0 ? 1.0f : -1.0f;
    for (const float across : kBeams) {
      const size_t index = beam++;
      if (!bumper) continue;
      const glm::vec3 half = bumper->size * 0.5f;
      const glm::vec3 local = bumper->center + glm::vec3(across * half.x, 0.0f, outward * half.z);
      const glm::vec3 origin = car.InverseTransformPoint(bumper->transform().TransformPoint(local));
      arc_[index] = &AddArc(arcs, origin, outward, across);
    }
  }
}

SceneObject& ParkingSensors::AddArc(SceneObject& arcs, glm::vec3 origin, float outward,
                                    float across) {
  SceneObject& arc = arcs.AddChild(std::make_unique<SceneObject>("Arc"));
  const float side = across < 0.0f ? -1.0f : across > 0.0f ? 1.0f : 0.0f;
  const float turn = glm::radians(kCornerTurn) * side;
  const glm::vec2 facing(std::sin(turn), std::cos(turn) * outward);
  const glm::vec2 centre = glm::vec2(origin.x, origin.z) - facing * kArcInset;
  const float radius = kArcInset + kArcGap;
  const float step = 2.0f * glm::radians(kArcSpan) / kArcPieces;
  for (int i = 0; i < kArcPieces; ++i) {
    const float angle = -glm::radians(kArcSpan) + (static_cast<float>(i) + 0.5f) * step;
    const glm::vec2 out(facing.x * std::cos(angle) - facing.y * std::sin(angle),
                        facing.x * std::sin(angle) + facing.y * std::cos(angle));
    const glm::vec2 at = centre + out * radius;
    SceneObject& piece = arc.AddChild(std::make_unique<SceneObject>("Piece"));
    auto& renderer = piece.AddComponent<MeshRenderer>();
    renderer.mesh = MeshShape::Box;
    renderer.castShadows = false;
    renderer.sharedMaterial = farMaterial;
    Transform& t = piece.transform();
    t.setLocalPosition({at.x, kArcLift, at.y});
    t.setLocalRotation(glm::angleAxis(std::atan2(out.x, out.y), glm::vec3(0, 1, 0)));
    // Chords of the arc, a little longer than their share so that they close up into a band.
    t.setLocalScale({2.0f * radius * std::sin(step * 0.5f) * 1.1f, 0.01f, kArcWidth});
  }
  arc.SetActive(false);
  return arc;
}

void ParkingSensors::Update() {
  const CarController* car = car_.get();
  const bool watching = car && DriverAids::sensorsOn() && Time::timeScale() > 0.0f &&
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

// After the car's own late update has placed its wheels.
void ParkingSensors::LateUpdate() {
  ShowArcs();
}

void ParkingSensors::OnDisable() {
  if (AudioSource* source = beep.get()) source->Stop();
  toneOn_ = false;
  for (size_t beam = 0; beam < arc_.size(); ++beam) {
    Show(arc_[beam], false);
    shownBand_[beam] = Band::Clear;
  }
}

ParkingSensors::Band ParkingSensors::BandOf(float distance) const {
  if (!(distance < range)) return Band::Clear;
  return distance < range * kNearShare  ? Band::Near
         : distance < range * kMidShare ? Band::Mid
                                        : Band::Far;
}

void ParkingSensors::ShowArcs() {
  SceneObject* arcs = arcs_.get();
  const CarController* car = car_.get();
  if (!arcs || !car) return;
  bool any = false;
  for (size_t beam = 0; beam < arc_.size(); ++beam) {
    SceneObject* arc = arc_[beam].get();
    const Band band = BandOf(distances_[beam]);
    any = any || band != Band::Clear;
    if (!arc || band == shownBand_[beam]) continue;
    shownBand_[beam] = band;
    arc->SetActive(band != Band::Clear);
    if (band == Band::Clear) continue;
    const MaterialRef& material = band == Band::Near  ? nearMaterial
                                  : band == Band::Mid ? midMaterial
                                                      : farMaterial;
    for (size_t i = 0; i < arc->childCount(); ++i) {
      if (auto* renderer = arc->child(i)->GetComponent<MeshRenderer>()) {
        renderer->sharedMaterial = material;
      }
    }
  }
  if (any) LayOnGround(arcs->transform(), *car);
}

// Each bumper's three beams, when anything at all lies in the box round them; as a rule there
// is nothing, and one look at the bounds saves three rays.
void ParkingSensors::Measure() {
  PhysicsWorld& physics = PhysicsWorld::Get();
  const Rigidbody* own = body_.get();
  const glm::vec3 forward = transform().forward();
  size_t beam = 0;
  for (const BoxCollider* bumper : {front_.get(), back_.get()}) {
    const float outward = beam == 0 ? 1.0f : -1.0f;
    float* distance = &distances_[beam];
    beam += 3;
    std::fill(distance, distance + 3, range);
    if (!bumper) continue;
    const glm::vec3 direction = forward * outward;
    std::array<glm::vec3, 3> origins;
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < origins.size(); ++i) {
      // From just outside the bumper's face, so the car never sees itself.
      const glm::vec3 half = bumper->size * 0.5f;
      const float across = kBeams[i];
      const glm::vec3 local =
          bumper->center + glm::vec3(across * half.x, 0.0f, outward * (half.z + 0.02f));
      origins[i] = bumper->transform().TransformPoint(local);
      const glm::vec3 end = origins[i] + direction * range;
      low = glm::min(low, glm::min(origins[i], end));
      high = glm::max(high, glm::max(origins[i], end));
    }
    if (!physics.MayHitWithin(low - kBeamBoxSlack, high + kBeamBoxSlack, own)) continue;
    for (size_t i = 0; i < origins.size(); ++i) {
      RaycastHit hit;
      if (physics.Raycast(origins[i], direction, range, hit, own)) distance[i] = hit.distance;
    }
  }
}

void ParkingSensors::Sound(float nearest) {
  AudioSource* source = beep.get();
  if (!source) return;
  const float interval = BeepInterval(nearest, range);
  const bool steady = interval == 0.0f;
  if (steady != toneOn_) {
    source->loop = steady;
    steady ? source->Play() : source->Stop();
    toneOn_ = steady;
  }
  sinceBeep_ = std::min(sinceBeep_ + Time::deltaTime(), kSlowest);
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
    const Band band = BandOf(d);
    Color c = band == Band::Near ? nearColor : band == Band::Mid ? midColor : farColor;
    if (band == Band::Clear) c.a = kDimAlpha;
    bar->color = c;
  }
}
