/*
 * Builds and bends the guide lines shown behind a reversing car. Awake measures the car, creates
 * every dash and bar once under a hidden "GuideLines" object, and chooses their materials.
 * LateUpdate shows or hides that object, lays it on the ground each frame it is shown, and calls
 * Pose when the steering angle has changed. Pose places the pieces along the curve from
 * AlongReverse, in the parent's plan frame, so the car's movement alone needs no new bending.
 */
#include "platform/car/ReverseGuide.h"

#include <cmath>
#include <string>

#include "platform/car/CarController.h"
#include "platform/car/DriverAids.h"
#include "platform/car/GroundMarks.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace {

const ComponentRegistration<ReverseGuide> registration(
    "ReverseGuide",
    "Guide lines on the ground behind the car while it reverses, bending with the steering, with a "
    "cross bar each metre.",
    [](auto& type) {
      type.Field("length", &ReverseGuide::length, "Metres the lines reach behind the bumper.")
          .Field("segments", &ReverseGuide::segments, "Pieces of each line.")
          .Field("nearMaterial", &ReverseGuide::nearMaterial, "The material of the first metre.")
          .Field("midMaterial", &ReverseGuide::midMaterial, "The material of the second metre.")
          .Field("farMaterial", &ReverseGuide::farMaterial, "The material of the rest.")
          .Field("edgeMaterial", &ReverseGuide::edgeMaterial,
                 "An optional dark rim round each dash so it reads on any paint.");
    });

constexpr float kLineWidth = 0.07f;
constexpr float kEdgeWidth = 0.025f;   // of the rim each side of a dash
constexpr float kLift = 0.03f;         // above the ground, over the bay's paint (2 cm at most)
constexpr float kDash = 0.8f;          // share of each piece painted: the lines read as dashes
constexpr float kStraight = 1e-4f;     // a smaller curvature is a straight line
constexpr int32_t kMostSegments = 40;  // a scene asking for more gets this many

// The first wheel stands for its axle, at its position relative to its own parent; an empty list
// or an empty first ref gives the fallback.
float LocalZ(const std::vector<Ref<SceneObject>>& wheels, float fallback) {
  return wheels.empty() || !wheels[0] ? fallback : wheels[0]->transform().localPosition().z;
}

}  // namespace

ReverseGuide::PathPoint ReverseGuide::AlongReverse(float s, float steerDegrees, float wheelbase,
                                                   float axleZ) {
  // The signed curvature of the rear axle's path, one over its turning radius. The floor on the
  // wheelbase avoids dividing by zero.
  const float k = std::tan(glm::radians(steerDegrees)) / std::max(wheelbase, 0.1f);
  // Dividing by a curvature near zero would fail or lose precision, so the sideways shift becomes
  // k * s * s / 2, which is zero for straight wheels.
  if (std::abs(k) < kStraight) return {{0.5f * k * s * s, axleZ - s}, {1.0f, k * s}};
  const float turn = k * s;
  // An arc about a centre 1 / k to the side. With 35 degrees, a wheelbase of 2.6 and s = 2, k is
  // about 0.27 and the axle ends about 0.53 to the right and 1.90 back.
  return {{(1.0f - std::cos(turn)) / k, axleZ - std::sin(turn) / k},
          {std::cos(turn), std::sin(turn)}};
}

void ReverseGuide::Awake() {
  CarController* car = sceneObject().GetComponent<CarController>();
  car_ = car;
  if (car) {
    axleZ_ = LocalZ(car->rearWheels, -1.3f);
    wheelbase_ = LocalZ(car->frontWheels, 1.3f) - axleZ_;
  }
  if (const SceneObject* back = sceneObject().Find("Back")) {
    if (const auto* bumper = back->GetComponent<BoxCollider>()) {
      // The middle of the box's rear face, in the bumper's own frame; it goes through world space
      // to reach the car's frame.
      const glm::vec3 face = bumper->center - glm::vec3(0.0f, 0.0f, bumper->size.z * 0.5f);
      const glm::vec3 tail =
          transform().InverseTransformPoint(back->transform().TransformPoint(face));
      halfWidth_ = bumper->size.x * 0.5f;
      // How far the bumper face lies behind the rear axle: an axle at -1.3 and a face at -2.1 give
      // 0.8. Without a "Back" box the defaults for this and the half width stay.
      start_ = axleZ_ - tail.z;
    }
  }
  SceneObject& lines = sceneObject().AddChild(std::make_unique<SceneObject>("GuideLines"));
  lines_ = &lines;
  // At least one piece, whatever the scene asks for, because both this step and the one in Pose
  // divide by the count.
  const int32_t pieces = std::clamp(segments, 1, kMostSegments);
  const float step = length / static_cast<float>(pieces);
  for (int32_t i = 0; i < pieces; ++i) {
    // The middle of a piece decides its material. With 3 metres in 9 pieces the first middles are
    // 0.17, 0.5 and 0.83, so three pieces fall in the first metre.
    const float s = (static_cast<float>(i) + 0.5f) * step;
    left_.push_back(AddDash(lines, s));
    right_.push_back(AddDash(lines, s));
  }
  // The small slack keeps the last bar when `length` falls a rounding error short of a whole
  // metre.
  for (float metre = 1.0f; metre <= length + 1e-3f; metre += 1.0f) {
    // Half a metre back, so that a bar takes the material of the metre it closes: the bar at 1
    // asks for 0.5 and gets `nearMaterial`.
    bars_.push_back(AddDash(lines, metre - 0.5f));
  }
  lines.SetActive(false);
}

// The rim goes first: drawn before the dash, it never hides it.
ReverseGuide::Dash ReverseGuide::AddDash(SceneObject& parent, float s) {
  Dash dash;
  if (edgeMaterial) dash.edge = &AddPiece(parent, edgeMaterial);
  dash.line = &AddPiece(parent, s < 1.0f ? nearMaterial : s < 2.0f ? midMaterial : farMaterial);
  return dash;
}

SceneObject& ReverseGuide::AddPiece(SceneObject& parent, const MaterialRef& material) {
  SceneObject& piece = parent.AddChild(std::make_unique<SceneObject>("Piece"));
  auto& renderer = piece.AddComponent<MeshRenderer>();
  renderer.mesh = MeshShape::Box;
  renderer.castShadows = false;
  renderer.sharedMaterial = material;
  return piece;
}

void ReverseGuide::LateUpdate() {
  SceneObject* lines = lines_.get();
  const CarController* car = car_.get();
  if (!lines || !car) return;
  const bool shown = car->reversing() && DriverAids::guidesOn();
  if (lines->activeSelf() != shown) lines->SetActive(shown);
  if (!shown) return;
  LayOnGround(lines->transform(), *car);
  // The stored angle starts at 1e9, which no real steering angle equals, so the first frame shown
  // poses the pieces. A change of angle while hidden is picked up at the next showing.
  if (car->steerAngle() != posedAngle_) Pose(car->steerAngle());
}

void ReverseGuide::Pose(float steerDegrees) {
  posedAngle_ = steerDegrees;
  const float step = length / static_cast<float>(left_.size());
  auto at = [&](float s, float side) {
    // `s` counts from the bumper but the path is that of the axle, hence the offset by start_.
    // `side` is -1 for the left line and 1 for the right, each half a car width off the path.
    const PathPoint p = AlongReverse(start_ + s, steerDegrees, wheelbase_, axleZ_);
    return p.position + p.right * (side * halfWidth_);
  };
  for (size_t i = 0; i < left_.size(); ++i) {
    const float from = static_cast<float>(i) * step, to = from + step * kDash;
    PoseDash(left_[i], at(from, -1.0f), at(to, -1.0f));
    PoseDash(right_[i], at(from, 1.0f), at(to, 1.0f));
  }
  for (size_t i = 0; i < bars_.size(); ++i) {
    // bars_[0] lies at one metre, matching the order in which Awake added them.
    const float s = static_cast<float>(i + 1);
    PoseDash(bars_[i], at(s, -1.0f), at(s, 1.0f));
  }
}

void ReverseGuide::PoseDash(const Dash& dash, glm::vec2 from, glm::vec2 to) const {
  const glm::vec2 along = to - from;
  const glm::vec2 middle = (from + to) * 0.5f;
  // The second component holds z, so this turns the piece's z axis along the dash. A dash pointing
  // straight back gives 180 degrees, which looks the same on a box.
  const glm::quat turn = glm::angleAxis(std::atan2(along.x, along.y), glm::vec3(0, 1, 0));
  // Half a line width more at each end, so that a cross bar reaches the outer edges of the side
  // lines.
  const float reach = glm::length(along) + kLineWidth;
  if (SceneObject* line = dash.line.get()) {
    Transform& t = line->transform();
    t.setLocalPosition({middle.x, kLift, middle.y});
    t.setLocalRotation(turn);
    t.setLocalScale({kLineWidth, 0.01f, reach});
  }
  if (SceneObject* edge = dash.edge.get()) {
    // Just under the dash, which it rims all round.
    Transform& t = edge->transform();
    t.setLocalPosition({middle.x, kLift - 0.004f, middle.y});
    t.setLocalRotation(turn);
    t.setLocalScale({kLineWidth + 2.0f * kEdgeWidth, 0.01f, reach + 2.0f * kEdgeWidth});
  }
}
