#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/parking/ParkingSite.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"

// A parking manager as small as the vehicle kit needs: plain flags and a count, and a journal of
// the game manager's steps it is asked for (kept outside, since a failure removes the site).
class TestParkingSite : public Component, public ParkingSite {
 public:
  std::array<bool, 6> flags{};  // in BayFlag order: t0 … t3, tFront, tBack
  int32_t collisionCount = 0;
  int32_t collisionLimit = 3;
  Ref<Text> label;
  Ref<AudioSource> alarm;
  Ref<SceneObject> failureScreen;
  Ref<SceneObject> drivingControls;
  Ref<SceneObject> hint;
  Journal* journal = nullptr;
  bool attemptOver = false;

  bool& Flag(BayFlag flag) override { return flags[static_cast<size_t>(flag)]; }
  int32_t& CollisionCounter() override { return collisionCount; }
  int32_t CollisionLimit() const override { return collisionLimit; }
  Text* CollisionLabel() const override { return label.get(); }
  AudioSource* Alarm() const override { return alarm.get(); }
  SceneObject* FailureScreen() const override { return failureScreen.get(); }
  SceneObject* DrivingControls() const override { return drivingControls.get(); }
  SceneObject* Hint() const override { return hint.get(); }
  void ShowInterstitial() override { journal->push_back("ShowInterstitial"); }
  void SaveFuel() override { journal->push_back("SaveFuel"); }
  void StopFinishCheck() override { journal->push_back("StopFinishCheck"); }
  void RecordCollision() override;
  void RecordFailure() override;
  bool AttemptOver() const override { return attemptOver; }

  int flagsSet() const;
  bool holdsCar() const { return flagsSet() == 6; }
};

// Adds an object tagged "Manager" with a test site and the objects it refers to: "FailedMenu"
// (hidden), "Controls" (shown), "Helper" (hidden), "Count" (a label) and "Alarm" (a sound).
TestParkingSite& AddTestParkingSite(Engine& engine, Journal& journal);
