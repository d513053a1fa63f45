/*
 * Runs one attempt at a level, from placing the car in Awake to scoring or failing it. Each Update
 * reads the six bay flags: while all are set, a finish check waits out the countdown, and once one
 * clears, the check is cancelled and the countdown restarts. Scoring and running out of time both
 * set ended_, which attemptOver reads, so the first to happen shuts out the other. Results go to
 * the saved keys and the wallet; fuel and interstitials go through the Gamemanager instance, when
 * there is one.
 */
#include "level/ParkingManager.h"

#include <array>
#include <charconv>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "manager/Gamemanager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/parking/FailureReason.h"
#include "platform/physics/Rigidbody.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace {

const ComponentRegistration<ParkingManager> registration(
    "ParkingManager",
    "One attempt at a level: places the car, watches the bay, counts down while the car stands in "
    "it, scores or fails the level and runs its clock.",
    [](auto& type) {
      using P = ParkingManager;
      type.Field("t1", &P::t1, "Held while the car is inside the bay's corner 2 trigger.")
          .Field("t2", &P::t2, "Held while the car is inside the bay's corner 3 trigger.")
          .Field("t3", &P::t3, "Held while the car is inside the bay's corner 4 trigger.")
          .Field("t0", &P::t0, "Held while the car is inside the bay's corner 1 trigger.")
          .Field("tFront", &P::tFront,
                 "Held while the car's front is inside the bay's front sensor.")
          .Field("tBack", &P::tBack, "Held while the car's back is inside the bay's back sensor.")
          .Field("FinishMenu", &P::FinishMenu, "The finish screen, shown when the level is scored.")
          .Field("Controller", &P::Controller,
                 "The on-screen driving controls, hidden when the attempt ends.")
          .Field("FailedMenu", &P::FailedMenu, "The failure screen.")
          .Field("CollisionScore0", &P::CollisionScore0,
                 "Coins awarded for parking with no collision.")
          .Field("CollisionScore1", &P::CollisionScore1,
                 "Coins awarded for parking with one collision.")
          .Field("CollisionScore2", &P::CollisionScore2,
                 "Coins awarded for parking with two collisions.")
          .Field("CollisionScore3", &P::CollisionScore3,
                 "Coins awarded for parking with three or more collisions.")
          .Field("Collisionxp0", &P::Collisionxp0,
                 "Experience awarded for parking with no collision.")
          .Field("Collisionxp1", &P::Collisionxp1,
                 "Experience awarded for parking with one collision.")
          .Field("Collisionxp2", &P::Collisionxp2,
                 "Experience awarded for parking with two collisions.")
          .Field("Collisionxp3", &P::Collisionxp3,
                 "Experience awarded for parking with three or more collisions.")
          .Field("cartimercountText", &P::cartimercountText,
                 "Shows the seconds left of the in-bay countdown.")
          .Field("cartimercount", &P::cartimercount,
                 "The in-bay countdown, shown while the car stands in the bay.")
          .Field("parkingloading", &P::parkingloading,
                 "The bar that fills during the in-bay countdown.")
          .Field("wheels", &P::wheels, "Up to two pictures turned during the in-bay countdown.")
          .Field("CollistionCounttofailed", &P::CollistionCounttofailed,
                 "Collisions that fail the level.")
          .Field("failedText", &P::failedText, "Shows the collision limit (\"/3\").")
          .Field("CollistionCountText", &P::CollistionCountText, "Shows the collisions so far.")
          .Field("FinishScoreText", &P::FinishScoreText,
                 "Shows the coins awarded on the finish screen.")
          .Field("CollisionCount", &P::CollisionCount, "Collisions so far in this attempt.")
          .Field("ParkRenderer", &P::ParkRenderer,
                 "The bay's marking, coloured yellow, green or as it was.")
          .Field("Helper", &P::Helper, "The hint object the finish screen's buttons show and hide.")
          .Field("AlarmSound", &P::AlarmSound, "The sound played on a collision.")
          .Field("star1", &P::star1, "The finish screen's one-star picture.")
          .Field("star2", &P::star2, "The finish screen's two-star picture.")
          .Field("star3", &P::star3, "The finish screen's three-star picture.")
          .Field("clipSucces", &P::clipSucces,
                 "The clip played when the level is scored with stars.")
          .Field("clipLost", &P::clipLost,
                 "The clip played when the level is failed or scored without stars.")
          .Field("timeLimit", &P::timeLimit,
                 "Whether the level has a clock that fails it when it runs out.")
          .Field("TimeDownMenu", &P::TimeDownMenu, "The clock's panel, shown on a timed level.")
          .Field("bestTime", &P::bestTime, "Shows the level's best time on the finish screen.")
          .Field("currentTime", &P::currentTime, "Shows this attempt's time on the finish screen.")
          .Field("carstartin", &P::carstartin, "Where the car starts the level.")
          .Field("Vehicle", &P::Vehicle, "The car placed on the start point.")
          .Field("mycaar", &P::mycaar, "The car frozen when the attempt ends.")
          .Field("_text", &P::_text, "Shows the clock of a timed level.")
          .Field("seconds", &P::seconds,
                 "Seconds of the level's clock, counted down with the minutes.")
          .Field("minutes", &P::minutes, "Minutes of the level's clock.")
          .Operation("TimeDown", &P::TimeDown,
                     "Runs the level's clock down by one frame; fails the level at zero.")
          .Operation("TimeFailed", &P::TimeFailed, "Fails the level for running out of time.");
    });

// Shared by the visible countdown and the finish check, so the two run for the same time.
constexpr float kParkingSeconds = 4.0f;
constexpr Color kPartlyInColour{1.0f, 0.82f, 0.1f, 1.0f};

// Labels change every frame: format on the stack, and the label keeps its buffer.
void SetNumber(const Ref<Text>& label, int32_t value) {
  if (!label) return;
  // Sixteen characters are enough: the longest 32-bit value, -2147483648, takes eleven. The text
  // gets no terminating zero, so its length is passed along in the view.
  std::array<char, 16> buffer;
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  label->setText(std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data())));
}

// "m:s" as the level's clock and the best-time lines write it: the minutes as a plain decimal
// (no point for a whole number), the whole seconds, each with a leading "0" below 10.
char* WriteClock(char* out, char* end, float minutes, float seconds) {
  // Two minutes and 9.7 seconds come out as "02:09": the seconds are rounded down, and the zero is
  // chosen by the unrounded value. The caller's buffer must have room, as the single characters
  // are written without a check.
  if (minutes < 10.0f) *out++ = '0';
  out = std::to_chars(out, end, minutes).ptr;
  *out++ = ':';
  // A frame can take the seconds just below zero before the minute changes; show 0, not "-1".
  const int32_t whole = std::max(0, SaturatingFloorToInt(seconds));
  if (seconds < 10.0f) *out++ = '0';
  return std::to_chars(out, end, whole).ptr;
}

std::string ClockLine(std::string_view prefix, float minutes, float seconds) {
  std::array<char, 64> buffer;
  char* end = WriteClock(buffer.data(), buffer.data() + buffer.size(), minutes, seconds);
  return std::string(prefix) + std::string(buffer.data(), end);
}

// May be null, so each caller tests it; the level then runs without fuel or interstitials.
Gamemanager* Manager() {
  return Gamemanager::Instance.get();
}

}  // namespace

void ParkingManager::Awake() {
  // Both the car and the start point are needed; without either, the car stays where the scene put
  // it.
  if (!Vehicle || !carstartin) return;
  Vehicle->transform().setPosition(carstartin->transform().position());
  Vehicle->transform().setRotation(carstartin->transform().rotation());
}

void ParkingManager::Start() {
  // Kept for the whole attempt, so the result is stored under the level that was started even if
  // the saved choice changes meanwhile.
  level_ = keys::LevelID.Get();
  Show(TimeDownMenu, timeLimit);
  if (Gamemanager* manager = Manager()) StartRoutine(manager->FuelValue());
  RestartCountdown();
  if (Slider* bar = parkingloading.get()) bar->setValue(0.0f);
  SetText(failedText, "/" + std::to_string(CollistionCounttofailed));
  auto& source = sceneObject().AddComponent<AudioSource>();
  source.spatialBlend = 0.0f;
  source.playOnAwake = false;
  source.loop = false;
  As = &source;
}

void ParkingManager::Update() {
  // Nothing below may run after the end: OutsideTheBay, for one, would set the fuel burning again.
  if (attemptOver()) return;
  if (BayHoldsCar()) {
    InTheBay();
  } else {
    OutsideTheBay();
  }
  // The clock runs on while the car stands in the bay, so time can still run out during the
  // countdown.
  if (timeLimit) TimeDown();
}

bool ParkingManager::BayHoldsCar() const {
  return t0 && t1 && t2 && t3 && tFront && tBack;
}

bool ParkingManager::BayTouchesCar() const {
  return t0 || t1 || t2 || t3 || tFront || tBack;
}

void ParkingManager::InTheBay() {
  // Update comes here every frame of the stay, and only the first may start a check; otherwise a
  // new one would begin each frame.
  if (!finishCheck_.running()) finishCheck_ = StartRoutine(CheckTimeToFinisheD());
  isFinish = true;
  SetFuelBurning(false);
  ColourBay(Color::green());
  if (canLoadinnn) Show(cartimercount, true);
  // Cuts off the fraction: 0.5 seconds into the stay 3.5 remain and the label shows 3, and after
  // 3.2 seconds it shows 0. The check itself still waits the full time.
  const int32_t left = std::max(0, SaturatingToInt(std::trunc(endTime - Time::time())));
  // The bar and the wheels stop moving once less than a whole second is left.
  if (left >= 1) {
    const float dt = Time::deltaTime();
    endTimeplus += dt;
    // Scaling by the frame time keeps the turning speed independent of the frame rate. Multiplied
    // on the right, the turn is made about the picture's own z axis.
    const glm::quat turn =
        glm::angleAxis(glm::radians(-wheelsRotationSpeed * dt), glm::vec3(0.0f, 0.0f, 1.0f));
    // Further entries in the list are left still, and empty ones are skipped.
    for (size_t i = 0; i < wheels.size() && i < 2; ++i) {
      if (SceneObject* wheel = wheels[i].get()) {
        wheel->transform().setLocalRotation(wheel->transform().localRotation() * turn);
      }
    }
    if (Slider* bar = parkingloading.get()) bar->setValue(endTimeplus);
  }
  SetNumber(cartimercountText, left);
}

void ParkingManager::OutsideTheBay() {
  // One frame with a flag cleared is enough to lose the progress; the next stay waits the full
  // time again.
  StopFinishCheck();
  isFinish = false;
  SetFuelBurning(true);
  Show(cartimercount, false);
  // Moves the end time ahead on every frame outside, so the countdown runs from the moment the car
  // is held.
  RestartCountdown();
  // Yellow while part of the car is in: the player sees how close the bay is to holding it.
  ColourBay(BayTouchesCar() ? kPartlyInColour : Color::white());
}

void ParkingManager::RestartCountdown() {
  endTime = Time::time() + kParkingSeconds;
  // The number InTheBay shows first, as slightly under four seconds cuts down to 3.
  SetText(cartimercountText, "3");
}

void ParkingManager::SetFuelBurning(bool burning) {
  if (Gamemanager* manager = Manager()) manager->fuelSystem.alowdelay = burning;
}

void ParkingManager::ColourBay(const Color& colour) {
  if (MeshRenderer* marking = ParkRenderer.get()) marking->material().SetColor("_Color", colour);
}

Routine ParkingManager::CheckTimeToFinisheD() {
  co_await WaitForSeconds{kParkingSeconds};
  // Everything is tested again after the wait, because the car may have left, or the attempt may
  // have ended or be leaving the scene, in the meantime.
  if (!isFinish || Score || attemptOver()) co_return;
  FinisheD = true;
  Score = true;
  // Set before the awards and screens, so a later Update neither runs the clock down nor treats
  // the car as leaving the bay.
  ended_ = true;
  const int32_t level = level_;
  const int32_t collisions = CollisionCount;
  // The count is used as an index into the four-entry tables in Award, hence the range.
  if (collisions >= 0 && collisions <= 3) Award(collisions, level);
  keys::TotalPassed.Set(SaturatingAdd(keys::TotalPassed.Get(), 1));
  const int32_t unlocked = keys::LevelNum.Get();
  // Levels count from 0, and LevelNum is how many are open. With 3 open, finishing level 2 gives 2
  // + 1 = 3 and opens a fourth; replaying level 1 gives 2 and opens nothing. PassedLevels
  // therefore grows only on a first pass, unlike TotalPassed.
  if (SaturatingAdd(level, 1) == unlocked) {
    keys::LevelNum.Set(SaturatingAdd(unlocked, 1));
    keys::PassedLevels.Set(SaturatingAdd(keys::PassedLevels.Get(), 1));
  }
  ShowInterstitial();
  SaveFuel();
  SetFuelBurning(false);
  Show(FinishMenu, true);
  Show(cartimercount, false);
  Show(Controller, false);
}

// Expects 0 to 3 collisions, the index into coins and experience alike.
void ParkingManager::Award(int32_t collisions, int32_t level) {
  const std::array<int32_t, 4> coins{CollisionScore0, CollisionScore1, CollisionScore2,
                                     CollisionScore3};
  const std::array<int32_t, 4> experience{Collisionxp0, Collisionxp1, Collisionxp2, Collisionxp3};
  // Ordered by collisions, not by stars: entry 0 is the three-star picture.
  const std::array<const Ref<SceneObject>*, 3> stars{&star3, &star2, &star1};
  const auto c = static_cast<size_t>(collisions);
  Wallet::Get().Earn(coins[c]);
  SetText(FinishScoreText, "Awarded Coins : " + std::to_string(coins[c]));
  if (c < stars.size()) {
    Show(*stars[c], true);
    // One collision saves 3 - 1 = 2 stars. With three collisions this branch is skipped and the
    // saved star value stays as it was.
    keys::Star.Set(level, static_cast<int32_t>(3 - c));
    Play(clipSucces);
  } else {
    Play(clipLost);
  }
  // Comes before the best-time text is read, so a new record already shows on this finish screen.
  UpdateBestTime(level);
  keys::LevelXP.Set(SaturatingAdd(keys::LevelXP.Get(), experience[c]));
  SetText(bestTime, ReadBestTime());
  SetText(currentTime, ReadCurrentTIme());
  FreezeCar();
}

// The record keeps the completion that left the most time on the clock.
void ParkingManager::UpdateBestTime(int32_t level) const {
  const float storedMinutes = keys::Minutes.Get(level);
  // Equal minutes are decided by the seconds: 1:35 left replaces a stored 1:20. The strict
  // comparison leaves a tie unwritten.
  if (storedMinutes == minutes && keys::Seconds.Get(level) < seconds) {
    keys::Seconds.Set(level, seconds);
  }
  // More minutes win whatever the seconds, so both parts are replaced: 2:05 beats 1:20, while 1:50
  // leaves a stored 2:10 alone.
  if (keys::Minutes.Get(level) < minutes) {
    keys::Minutes.Set(level, minutes);
    keys::Seconds.Set(level, seconds);
  }
}

std::string ParkingManager::ReadBestTime() const {
  return ClockLine("Best Time : ", keys::Minutes.Get(level_), keys::Seconds.Get(level_));
}

std::string ParkingManager::ReadCurrentTIme() const {
  return ClockLine("CurrentTime : ", minutes, seconds);
}

void ParkingManager::TimeDown() {
  if (seconds > 0.0f) {
    seconds -= Time::deltaTime();
    if (Text* label = _text.get()) {
      std::array<char, 64> buffer;
      char* end = WriteClock(buffer.data(), buffer.data() + buffer.size(), minutes, seconds);
      label->setText(std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data())));
    }
  } else {
    // Borrows a minute: at 2 minutes with no seconds left, the clock goes on from 1:59. The label
    // follows on the next frame, since this branch does not write it.
    seconds = 59.0f;
    if (minutes >= 1.0f) {
      minutes -= 1.0f;
    } else {
      minutes = 0.0f;
      seconds = 0.0f;
    }
  }
  // Tested after both branches, so the clock fails the level in the very frame its last second is
  // used up.
  if (minutes <= 0.0f && seconds <= 0.0f) TimeFailed();
}

bool ParkingManager::attemptOver() const {
  // A disabled or vanishing manager, or a scene about to change, counts as over as well, so no
  // result is recorded on the way out.
  return ended_ || !enabled() || destroyPending() || Engine::Get().sceneSwitchPending();
}

void ParkingManager::EndAttempt() {
  // Stops a countdown under way, so it cannot score later. Screens, sounds and totals are left to
  // the caller, which lets a retry or an exit end the attempt quietly.
  StopFinishCheck();
  ended_ = true;
}

void ParkingManager::StopFinishCheck() {
  StopRoutine(finishCheck_);
  // Emptying the handle lets the next entry into the bay start a fresh check.
  finishCheck_ = {};
}

void ParkingManager::RecordCollision() {
  // Adds to the total over all levels; CollisionCount, which decides the award, is a separate
  // count for this attempt.
  keys::TotalCollisions.Set(SaturatingAdd(keys::TotalCollisions.Get(), 1));
}

void ParkingManager::RecordFailure() {
  keys::TotalFailed.Set(SaturatingAdd(keys::TotalFailed.Get(), 1));
}

void ParkingManager::TimeFailed() {
  if (attemptOver()) return;  // failed at most once, and never after a score or a way out
  // A time-out ends the attempt: a finish check still pending must not score it afterwards.
  EndAttempt();
  ShowInterstitial();
  Play(clipLost);
  SetFuelBurning(false);
  SaveFuel();
  // The reason is filled in before the screen is shown.
  ShowFailureReason(FailedMenu.get(), kTimeIsUp);
  Show(FailedMenu, true);
  RecordFailure();
  Show(cartimercount, false);
  Show(Controller, false);
  setEnabled(false);
  // Leaves a plain zero on the clock, whatever the last running frame wrote there.
  SetText(_text, "00:00");
  FreezeCar();
}

void ParkingManager::Play(const AudioClipRef& clip) {
  AudioSource* source = As.get();
  // Silent until Start has created the source, and for a clip left empty in the scene.
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

void ParkingManager::FreezeCar() {
  if (!mycaar) return;
  // A kinematic body no longer answers to forces, so the car stays put behind the result screen.
  if (auto* body = mycaar->GetComponent<Rigidbody>()) body->isKinematic = true;
}

// Hands out the flag itself, so the caller can set or clear it through the reference.
bool& ParkingManager::Flag(BayFlag flag) {
  switch (flag) {
    case BayFlag::t0:
      return t0;
    case BayFlag::t1:
      return t1;
    case BayFlag::t2:
      return t2;
    case BayFlag::t3:
      return t3;
    case BayFlag::tFront:
      return tFront;
    case BayFlag::tBack:
      // Leaves the switch for the return below, which also gives the function a result for a value
      // outside the listed ones.
      break;
  }
  return tBack;
}

void ParkingManager::ShowInterstitial() {
  if (Gamemanager* manager = Manager()) manager->showinterstitial();
}

void ParkingManager::SaveFuel() {
  // Passes the tank's present level back to the manager, on a score as well as on a time-out.
  if (Gamemanager* manager = Manager()) manager->SettotalFuel(manager->fuelSystem.TotalFuel);
}
