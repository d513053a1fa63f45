#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

// How a garage car drives, measured through real physics on the sandbox's open ground with the
// keyboard, as a player would: the figures of the handling table.
struct HandlingFigures {
  float topForwardKmh = 0.0f;
  float topBackwardKmh = 0.0f;     // positive
  float secondsTo15 = 0.0f;        // 0 to 15 km/h at full throttle
  float coastMetresFrom15 = 0.0f;  // throttle released at 15 km/h, no brake
  float brakeMetresFrom15 = 0.0f;  // on the brake key from 15 km/h
  float secondsToLock = 0.0f;      // steering key held at a standstill until full lock
  float secondsBack = 0.0f;        // from full lock, the key released until straight again
};

// One garage car with every upgrade at `upgradeStep`, in a sandbox of its own (own save, own
// engine), driven frame by frame through the keyboard.
class HandlingTrial {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  HandlingTrial(const std::filesystem::path& assets, int32_t car, int32_t upgradeStep);
  ~HandlingTrial();

  HandlingFigures Measure();

  float TopSpeed(bool backwards);
  float SecondsTo(float kmh);
  // Metres rolled from `kmh` with the throttle released, on the brake key or not.
  float StoppingMetres(float kmh, bool brake);
  // At a standstill: the steering key held until the wheels stand at full lock, and from there
  // the key released until they stand straight.
  float SecondsToLock();
  float SecondsBack();

 private:
  // Puts the car down at rest in forward gear on open ground, settled on its springs.
  void Reset();
  // Runs `frames` frames with the keys as they are held now.
  void Run(int frames);
  void Hold(KeyCode key, bool held);
  void Tap(KeyCode key);
  glm::vec3 position() const;

  TempDir folder_;
  Prefs prefs_;
  std::unique_ptr<Engine> engine_;
  Input* input_ = nullptr;
  CarController* car_ = nullptr;
  bool reverseGear_ = false;
};
