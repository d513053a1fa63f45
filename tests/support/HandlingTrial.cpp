/*
 * Measures how a garage car drives by pressing keys and counting physics frames. The constructor
 * builds a save and an engine with the sandbox loaded; each measurement then starts from `Reset`,
 * directly or through another measurement, so the figures don't depend on the order they are taken
 * in. Waiting loops give up after 1,800 frames, and times come in steps of 1/60 s.
 */
#include "support/HandlingTrial.h"

#include <cmath>

#include "garage/CarGarage.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Open ground of the sandbox, far from its bay and obstacles, with room ahead and behind.
constexpr glm::vec3 kOpen(-40, 0, -60);
constexpr int kFramesPerSecond = 60;
constexpr int kSettleFrames = kFramesPerSecond;
constexpr int kGiveUpFrames = 30 * 60;
// Serves both as standstill and as the gain per second below which the car counts as being at top
// speed.
constexpr float kStillKmh = 0.05f;
constexpr float kAngleSlack = 0.1f;  // degrees from where the wheels should stand

float Seconds(int frames) {
  return static_cast<float>(frames * HandlingTrial::kFrame);
}

}  // namespace

HandlingTrial::HandlingTrial(const std::filesystem::path& assets, int32_t car, int32_t upgradeStep)
    : prefs_(folder_.path()) {
  Prefs::SetCurrent(&prefs_);
  // Written before the scene loads, so that the car set up there can already read them.
  prefs_.SetInt(car_garage::CarKey(car), car_garage::kOwned);
  prefs_.SetInt("SelectedCar", car);
  for (const UpgradeKind kind : {UpgradeKind::Engine, UpgradeKind::Brakes, UpgradeKind::Steering}) {
    prefs_.SetInt(car_garage::UpgradeKey(car, kind), upgradeStep);
  }
  engine_ = std::make_unique<Engine>(assets);
  engine_->LoadSceneNow("Sandbox");
  input_ = &engine_->GetOrAddSubsystem<Input>();
  car_ = engine_->FindObjectOfType<CarController>();
  Reset();
}

HandlingTrial::~HandlingTrial() {
  // The engine goes while the prefs it ran on are still current; only then is the pointer cleared.
  engine_.reset();
  Prefs::SetCurrent(nullptr);
}

HandlingFigures HandlingTrial::Measure() {
  HandlingFigures figures;
  figures.topForwardKmh = TopSpeed(false);
  figures.topBackwardKmh = TopSpeed(true);
  figures.secondsTo15 = SecondsTo(15.0f);
  figures.coastMetresFrom15 = StoppingMetres(15.0f, false);
  figures.brakeMetresFrom15 = StoppingMetres(15.0f, true);
  figures.secondsToLock = SecondsToLock();
  figures.secondsBack = SecondsBack();
  return figures;
}

void HandlingTrial::Reset() {
  for (const KeyCode key : {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D}) Hold(key, false);
  // R toggles the gear, so it is tapped only when the car was left in reverse; the settling frames
  // below let it take effect.
  if (reverseGear_) Tap(KeyCode::R);
  reverseGear_ = false;
  Transform& transform = car_->transform();
  transform.setLocalPosition(kOpen);
  transform.setLocalEulerAngles({0, 0, 0});
  auto* body = car_->sceneObject().GetComponent<Rigidbody>();
  body->setVelocity(glm::vec3(0.0f));
  body->setAngularVelocity(glm::vec3(0.0f));
  Run(kSettleFrames);
}

void HandlingTrial::Run(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
}

void HandlingTrial::Hold(KeyCode key, bool held) {
  if (held) {
    input_->KeyDown(key);
  } else {
    input_->KeyUp(key);
  }
}

void HandlingTrial::Tap(KeyCode key) {
  input_->Tap(key);
  if (key == KeyCode::R) reverseGear_ = !reverseGear_;
}

glm::vec3 HandlingTrial::position() const {
  return car_->transform().position();
}

float HandlingTrial::TopSpeed(bool backwards) {
  Reset();
  if (backwards) Tap(KeyCode::R);
  Hold(KeyCode::W, true);
  // Until a second at full throttle adds next to nothing.
  float top = 0.0f;
  // Starts below zero so that the first pass runs: 0 - (-1) = 1 is above 0.05, whereas 0 - 0 would
  // end the loop at once.
  float secondAgo = -1.0f;
  for (int second = 0; second * kFramesPerSecond < kGiveUpFrames && top - secondAgo > kStillKmh;
       ++second) {
    secondAgo = top;
    Run(kFramesPerSecond);
    top = std::abs(car_->speed());
  }
  Hold(KeyCode::W, false);
  return top;
}

float HandlingTrial::SecondsTo(float kmh) {
  Reset();
  Hold(KeyCode::W, true);
  int frames = 0;
  // A car that never gets to `kmh` yields 30 s, not an error.
  while (car_->speed() < kmh && frames < kGiveUpFrames) {
    Run(1);
    ++frames;
  }
  Hold(KeyCode::W, false);
  return Seconds(frames);
}

float HandlingTrial::StoppingMetres(float kmh, bool brake) {
  // Leaves the car rolling at about `kmh` with the throttle just released; the time it returns
  // isn't needed.
  SecondsTo(kmh);
  Hold(KeyCode::S, brake);
  const glm::vec3 from = position();
  for (int i = 0; i < kGiveUpFrames && std::abs(car_->speed()) > kStillKmh; ++i) Run(1);
  Hold(KeyCode::S, false);
  const glm::vec3 rolled = position() - from;
  return std::hypot(rolled.x, rolled.z);
}

float HandlingTrial::SecondsToLock() {
  Reset();
  Hold(KeyCode::D, true);
  const float lock = car_->SteerLimit(0.0f);
  int frames = 0;
  while (car_->steerAngle() < lock - kAngleSlack && frames < kGiveUpFrames) {
    Run(1);
    ++frames;
  }
  return Seconds(frames);
}

float HandlingTrial::SecondsBack() {
  // Ends with D still held at full lock, which is the starting point here.
  SecondsToLock();
  Hold(KeyCode::D, false);
  int frames = 0;
  while (std::abs(car_->steerAngle()) > kAngleSlack && frames < kGiveUpFrames) {
    Run(1);
    ++frames;
  }
  return Seconds(frames);
}
