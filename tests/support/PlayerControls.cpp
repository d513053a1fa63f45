#include "support/PlayerControls.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <stdexcept>

#include "platform/ui/RectTransform.h"

namespace {

const std::string kOnScreen = "Controls/OnScreen/";
constexpr float kKeyDeadBand = 0.04f;   // of full lock: near enough, let go of the key
constexpr float kWheelThumb = 0.35f;    // of the wheel's size, above its centre
constexpr float kMostPerFrame = 12.0f;  // degrees a thumb drags the wheel round in a 1/60 s frame
constexpr int64_t kWheelFinger = 1;
constexpr int64_t kGearFinger = 2;
constexpr int64_t kFirstPedalFinger = 3;

std::string PathOf(const PointerTarget* target) {
  const auto* component = dynamic_cast<const Component*>(target);
  return component ? component->sceneObject().path() : "(nothing)";
}

}  // namespace

PlayerControls::PlayerControls(Engine& engine)
    : engine_(engine),
      input_(*engine.Find("Controls")->GetComponent<InputSystem>()),
      car_(*engine.FindObjectOfType<CarController>()),
      feed_(engine.GetOrAddSubsystem<Input>()) {
  if (input_.controllType == InputType::Keyboard) return;
  const std::string wheel = kOnScreen + "Wheel";
  wheel_ = engine.Find(wheel)->GetComponent<SteeringWheel>();
  wheelCentre_ = PointOn(engine, wheel);
  const glm::vec2 thumb = PointOn(engine, wheel, {0.5f, 0.5f + kWheelThumb});  // on its top
  wheelRadius_ = glm::length(thumb - wheelCentre_);
  feed_.FingerDown(kWheelFinger, thumb);
}

PlayerControls::~PlayerControls() {
  LetGo();
}

glm::vec2 PlayerControls::PointOn(Engine& engine, const std::string& path, glm::vec2 fraction) {
  const SceneObject* object = engine.Find(path);
  if (!object || !object->activeInHierarchy()) throw std::runtime_error(path + " is not shown");
  const glm::vec2 point = object->GetComponent<RectTransform>()->placed().At(fraction);
  // The widget there, or the one it belongs to (a scroll bar's handle).
  const std::string hit = PathOf(engine.GetOrAddSubsystem<UiSystem>().TargetAt(point));
  if (hit != path && path.rfind(hit + "/", 0) != 0) {
    throw std::runtime_error("a finger on " + path + " presses " + hit);
  }
  return point;
}

void PlayerControls::Apply(const Wish& wish) {
  const bool shifting = Shift(wish.backwards);
  if (!wheel_) {
    HoldKey(KeyCode::UpArrow, wish.go && !shifting);
    HoldKey(KeyCode::Space, wish.brake);
    SteerWithKeys(wish.steer);
  } else {
    Pedal(wish.go && !shifting, wish.brake && !shifting);  // one thumb for pedals and gear
    TurnWheelTo(wish.steer);
  }
}

void PlayerControls::LetGo() {
  if (!wheel_) {
    for (size_t k = 0; k < held_.size(); ++k) HoldKey(static_cast<KeyCode>(k), false);
    return;
  }
  Pedal(false, false);
  feed_.FingerUp(kWheelFinger, wheelCentre_);
  feed_.FingerUp(kGearFinger, wheelCentre_);
  gearStep_ = 0;
}

// True while the gear is being changed; the gear shows on the HUD, so the player knows it.
bool PlayerControls::Shift(bool backwards) {
  if (!wheel_) {
    if (backwards == input_.isReversing()) return false;
    feed_.Tap(KeyCode::R);
    return true;
  }
  if (gearStep_ == 0 && backwards == input_.isReversing()) return false;
  const std::string gear = kOnScreen + "Gear";
  // Up is R, down is D.
  const glm::vec2 to = {0.5f, backwards ? 0.9f : 0.1f};
  const glm::vec2 end = engine_.Find(gear)->GetComponent<RectTransform>()->placed().At(to);
  switch (gearStep_++) {
    case 0:
      Pedal(false, false);  // the same thumb
      feed_.FingerDown(kGearFinger, PointOn(engine_, gear + "/Handle"));
      break;
    case 1:
      feed_.FingerMoved(kGearFinger, end);
      break;
    default:
      feed_.FingerUp(kGearFinger, end);
      gearStep_ = 0;
      break;
  }
  return true;
}

void PlayerControls::HoldKey(KeyCode key, bool held) {
  bool& now = held_[static_cast<size_t>(key)];
  if (now == held) return;
  if (held) {
    feed_.KeyDown(key);
  } else {
    feed_.KeyUp(key);
  }
  now = held;
}

// An arrow key held turns the front wheels toward full lock; they ease back when both are up.
void PlayerControls::SteerWithKeys(float steer) {
  const float now = car_.steerAngle() / std::max(car_.SteerLimit(car_.speed()), 1.0f);
  HoldKey(KeyCode::RightArrow, steer > now + kKeyDeadBand);
  HoldKey(KeyCode::LeftArrow, steer < now - kKeyDeadBand);
}

// Drags the thumb round the wheel's centre until the wheel stands at `steer`.
void PlayerControls::TurnWheelTo(float steer) {
  const float wanted = steer * wheel_->maximumSteeringAngle;
  thumbDegrees_ -= std::clamp(wanted - wheel_->angle(), -kMostPerFrame, kMostPerFrame);
  const float radians = glm::radians(thumbDegrees_);
  feed_.FingerMoved(kWheelFinger,
                    wheelCentre_ + wheelRadius_ * glm::vec2(std::cos(radians), std::sin(radians)));
}

// One thumb for both pedals: it lifts off one before it presses the other.
void PlayerControls::Pedal(bool go, bool brake) {
  const Pressed wanted = brake ? Pressed::Brake : go ? Pressed::Throttle : Pressed::None;
  if (wanted == pedal_) return;
  if (pedal_ != Pressed::None) feed_.FingerUp(pedalFinger_, pedalAt_);
  pedal_ = wanted;
  if (wanted == Pressed::None) return;
  pedalFinger_ = pedalFinger_ < kFirstPedalFinger ? kFirstPedalFinger : pedalFinger_ + 1;
  pedalAt_ = PointOn(engine_, kOnScreen + (wanted == Pressed::Brake ? "Brake" : "Throttle"));
  feed_.FingerDown(pedalFinger_, pedalAt_);
}
