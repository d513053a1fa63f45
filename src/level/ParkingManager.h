#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/parking/ParkingSite.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class Gamemanager;

// One attempt at one level: it puts the car on the start point, watches the six bay flags, turns
// the bay green and counts down 3-2-1-0 while the car stands in the bay, scores the level four
// seconds after the car was first seen there, runs the level's clock and fails the level when it
// runs out. The vehicle kit's triggers and obstacles reach it through `ParkingSite`.
// It owns the attempt's end: the attempt is scored or failed at most once, always for the level
// index read when it started, and it ends without a result on every way out of the level (a
// scene switch asked for, or `EndAttempt`). Once ended, nothing scores, fails or counts for it.
class ParkingManager : public Component, public ParkingSite {
  // Fields in their declared order; the public ones come from the level scene.
 public:
  bool t1 = false;
  bool t2 = false;
  bool t3 = false;
  bool t0 = false;
  bool tFront = false;
  bool tBack = false;
  Ref<SceneObject> FinishMenu;
  Ref<SceneObject> Controller;
  Ref<SceneObject> FailedMenu;
  int32_t CollisionScore0 = 3;
  int32_t CollisionScore1 = 2;
  int32_t CollisionScore2 = 1;
  int32_t CollisionScore3 = 0;
  int32_t Collisionxp0 = 3;
  int32_t Collisionxp1 = 2;
  int32_t Collisionxp2 = 1;
  int32_t Collisionxp3 = 0;

 private:
  bool isFinish = false;
  bool FinisheD = false;
  bool Score = false;
  bool canLoadinnn = true;
  float endTime = 0.0f;
  float endTimeplus = 0.0f;

 public:
  Ref<Text> cartimercountText;
  Ref<SceneObject> cartimercount;
  Ref<Slider> parkingloading;
  std::vector<Ref<SceneObject>> wheels;

 private:
  float wheelsRotationSpeed = 600.0f;

 public:
  int32_t CollistionCounttofailed = 3;
  Ref<Text> failedText;
  Ref<Text> CollistionCountText;
  Ref<Text> FinishScoreText;
  int32_t CollisionCount = 0;
  Ref<MeshRenderer> ParkRenderer;
  Ref<SceneObject> Helper;
  Ref<AudioSource> AlarmSound;
  Ref<SceneObject> star1;
  Ref<SceneObject> star2;
  Ref<SceneObject> star3;
  AudioClipRef clipSucces;
  AudioClipRef clipLost;

 private:
  Ref<AudioSource> As;

 public:
  bool timeLimit = false;
  Ref<SceneObject> TimeDownMenu;
  Ref<Text> bestTime;
  Ref<Text> currentTime;
  Ref<SceneObject> carstartin;
  Ref<SceneObject> Vehicle;
  Ref<SceneObject> mycaar;
  Ref<Text> _text;
  float seconds = 59.0f;
  float minutes = 0.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  Routine CheckTimeToFinisheD();
  std::string ReadBestTime() const;
  std::string ReadCurrentTIme() const;
  void TimeDown();
  void TimeFailed();

  // For the HUD and the tests.
  bool finished() const { return FinisheD; }
  // Scored, failed, or left: failed by collisions it is about to be removed; left, a scene
  // switch has been asked for (whoever asked, the level is being left).
  bool attemptOver() const;
  // A way out of the level ends the attempt before it leaves: a finish still waiting never
  // scores, and the clock stops.
  void EndAttempt();
  bool finishCheckPending() const { return finishCheck_.running(); }
  // Some of the bay's six flags are set, not all: the car is partly in.
  bool carPartlyIn() const { return BayTouchesCar() && !BayHoldsCar(); }

  // What the vehicle kit's triggers and obstacles use.
  bool& Flag(BayFlag flag) override;
  int32_t& CollisionCounter() override { return CollisionCount; }
  int32_t CollisionLimit() const override { return CollistionCounttofailed; }
  Text* CollisionLabel() const override { return CollistionCountText.get(); }
  AudioSource* Alarm() const override { return AlarmSound.get(); }
  SceneObject* FailureScreen() const override { return FailedMenu.get(); }
  SceneObject* DrivingControls() const override { return Controller.get(); }
  SceneObject* Hint() const override { return Helper.get(); }
  void ShowInterstitial() override;
  void SaveFuel() override;
  void StopFinishCheck() override;
  void RecordCollision() override;
  void RecordFailure() override;
  bool AttemptOver() const override { return attemptOver(); }

 private:
  bool BayHoldsCar() const;
  bool BayTouchesCar() const;  // any of the six flags
  void InTheBay();
  void OutsideTheBay();
  void RestartCountdown();
  void Award(int32_t collisions, int32_t level);
  void UpdateBestTime(int32_t level) const;
  void Play(const AudioClipRef& clip);
  void FreezeCar();
  void SetFuelBurning(bool burning);
  void ColourBay(const Color& colour);

  RoutineHandle finishCheck_;
  int32_t level_ = 0;  // the level index when the attempt started
  bool ended_ = false;
};
