#include "cameras/TopDownCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/parking/BayLines.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace {

// How far the car's and the bay's outlines reach from their centres.
constexpr float kFootprintRadius = 2.5f;
// Closer than this the car stands on its bay: the bay's own facing turns the view.
constexpr float kSameSpot = 1.0f;
// Shares of the view's height: kept between the HUD's top row and what the view frames, and the
// most the top row may take.
constexpr float kHudGap = 0.02f;
constexpr float kMostHud = 0.6f;

const ComponentRegistration<TopDownCamera> registration(
    "TopDownCamera",
    "Looks straight down on the car and the level's bay, framed to fit both inside the part of the "
    "screen the HUD leaves free.",
    [](auto& type) {
      type.Field("target", &TopDownCamera::target, "The car to keep in view.")
          .Field("margin", &TopDownCamera::margin,
                 "World units kept free around the car and the bay.")
          .Field("minHeight", &TopDownCamera::minHeight, "Lowest height above the car and the bay.")
          .Field("hudTop", &TopDownCamera::hudTop,
                 "Share of the view's height covered by the HUD's top row.")
          .Field("hudBottom", &TopDownCamera::hudBottom,
                 "Share of the view's height covered by the HUD's bottom row.")
          .Field("hudTopRow", &TopDownCamera::hudTopRow,
                 "The HUD's top-row widgets; the view keeps the car below the lowest one on show.");
    });

// On show: laid out, not faded out, its picture or text switched on (a promotion card without
// its picture is not).
bool Drawn(const RectTransform& widget) {
  if (!widget.sceneObject().activeInHierarchy()) return false;
  const UiRect& placed = widget.placed();
  if (placed.size().y <= 0.0f || placed.alpha <= 0.0f) return false;
  const Graphic* graphic = widget.sceneObject().GetComponent<Graphic>();
  return !graphic || graphic->enabled();
}

glm::vec2 Flat(glm::vec3 v) {
  return {v.x, v.z};
}

}  // namespace

void TopDownCamera::LateUpdate() {
  if (!target) return;
  const glm::vec3 car = PhysicsWorld::RenderedPositionOf(*target);
  if (!framed_) {
    const SceneObject* bay = Bay();
    Frame(car, bay ? bay->transform().position() : car);
    Aim();
  }
  const glm::vec2 at = InFrame(car);
  if (!Shows(at)) Grow(at);
  Aim();
}

glm::vec2 TopDownCamera::InFrame(glm::vec3 world) const {
  const glm::vec2 across(up_.y, -up_.x);
  return {glm::dot(Flat(world), across), glm::dot(Flat(world), up_)};
}

void TopDownCamera::Frame(glm::vec3 car, glm::vec3 bay) {
  framed_ = true;
  const glm::vec2 toBay = Flat(bay - car);
  if (glm::length(toBay) > kSameSpot) {
    up_ = glm::normalize(toBay);
  } else if (const SceneObject* parked = Bay()) {
    const glm::vec2 facing = Flat(parked->transform().forward());
    if (glm::length(facing) > 1e-4f) up_ = glm::normalize(facing);
  }
  const glm::vec2 from = InFrame(car), to = InFrame(bay);
  const float reach = kFootprintRadius + margin;
  // A car turns in on an arc: leave it room to the sides as wide as half the way to the bay.
  const float side = std::max(reach, 0.5f * std::abs(to.y - from.y));
  low_ = glm::vec2(from.x - side, std::min(from.y, to.y) - reach);
  high_ = glm::vec2(from.x + side, std::max(from.y, to.y) + reach);
  ground_ = std::max(car.y, bay.y);
}

// The car's outline lies inside the part of the view the HUD leaves free.
bool TopDownCamera::Shows(glm::vec2 point) const {
  const glm::vec2 reach(kFootprintRadius);
  return glm::all(glm::greaterThanEqual(point - reach, shownLow_)) &&
         glm::all(glm::lessThanEqual(point + reach, shownHigh_));
}

// With room for the car to go on the same way, so that the view steps out seldom.
void TopDownCamera::Grow(glm::vec2 point) {
  const float reach = kFootprintRadius + 2.0f * margin;
  low_ = glm::min(low_, point - reach);
  high_ = glm::max(high_, point + reach);
}

void TopDownCamera::Aim() {
  const Camera* camera = sceneObject().GetComponent<Camera>();
  const float tanHalf = std::tan(glm::radians((camera ? camera->fieldOfView : 60.0f) * 0.5f));
  const float aspect = Camera::SceneViewport().aspect();
  const float top = TopShare();
  const float free = std::clamp(1.0f - top - hudBottom, 0.2f, 1.0f);
  // The bay keeps to the middle line: the area is as wide on both sides of it.
  const glm::vec2 half = (high_ - low_) * 0.5f;
  const float height =
      std::max({minHeight, half.y / (tanHalf * free), half.x / (tanHalf * aspect)});
  const glm::vec2 middle = (low_ + high_) * 0.5f;
  const glm::vec2 shown(tanHalf * aspect * height, tanHalf * free * height);
  shownLow_ = middle - shown;
  shownHigh_ = middle + shown;
  // The free part's middle lies below the view's middle by half the difference of the rows.
  const float shift = (top - hudBottom) * tanHalf * height;
  const glm::vec2 centre = middle + glm::vec2(0.0f, shift);
  const glm::vec2 across(up_.y, -up_.x);
  const glm::vec2 world = across * centre.x + up_ * centre.y;
  transform().setPosition({world.x, ground_ + height, world.y});
  const float yaw = glm::degrees(std::atan2(up_.x, up_.y));
  transform().setRotation(Transform::FromEuler({90.0f, yaw, 0.0f}));
}

// The widgets' places follow the window's shape only, so the framing stays put while it keeps
// (and while the top row keeps: a promotion card that comes in later moves it down once).
float TopDownCamera::TopShare() const {
  const Camera::Viewport port = Camera::SceneViewport();
  const float top = static_cast<float>(port.y + port.height);
  float share = hudTop;
  for (const Ref<RectTransform>& widget : hudTopRow) {
    if (!widget || !Drawn(*widget)) continue;
    const UiRect& placed = widget->placed();
    const float bottom = placed.At({0.5f, 0.0f}).y;
    share = std::max(share, (top - bottom) / static_cast<float>(port.height) + kHudGap);
  }
  return std::min(share, kMostHud);
}

SceneObject* TopDownCamera::Bay() {
  return BayLines::ActiveBay(sceneObject().world(), bay_);
}
