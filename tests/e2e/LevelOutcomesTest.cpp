#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "level/PauseMen.h"
#include "manager/Gamemanager.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/net/RemoteAddress.h"
#include "platform/parking/LotMap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pilot/ParkingPilot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kLastLevel = 29;

// The real dusk level scene at a chosen level, driven with the keyboard.
class LevelOutcomesTest : public ::testing::Test, public ScenePlay {
 protected:
  // Declared ahead of the engine, so the store and the log are there before it is built and are
  // destroyed after it.
  TemporaryStore store;
  LogLines log;
  Engine engine{PARKING_ASSETS_DIR};
  ParkingManager* parking = nullptr;
  CarController* car = nullptr;

  LevelOutcomesTest() : ScenePlay(engine) {}

  void Open(int32_t level) {
    keys::FirstRun.Set(3);  // a save past its first start, whose unlocked levels stay as set
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
    car = engine.FindObjectOfType<CarController>();
    Frames(30);
  }
  // Drives toward `target` (facing `forward`) until `done` or the time is up.
  template <class Done>
  void DriveTo(glm::vec3 target, glm::vec3 forward, Done done, double seconds = 30.0) {
    LevelDriver driver(engine, {target, forward});
    for (int i = 0; i < seconds / kFrame && !done(); ++i) {
      driver.Drive();
      engine.Tick(kFrame);
    }
  }
  glm::vec3 Bay() const { return LevelDriver::ActiveBay(engine).centre; }
  // Parks the car as the planner would, until the level is scored or the time is up.
  void ParkWithPilot(double seconds = 90.0) {
    ParkWithPilotUntil([&] { return parking->finished(); }, seconds);
  }
  template <class Done>
  void ParkWithPilotUntil(Done done, double seconds = 90.0) {
    const Transform& bay = engine.FindWithTag("Manager")->parent()->Find("Bay")->transform();
    PathPlanner::Settings unhurried;
    unhurried.maxMilliseconds = 0;  // the same way however slow the build or busy the machine
    ParkingPilot pilot(*car, LotMap::Of(engine, car->sceneObject()), CarPose::Of(bay), unhurried);
    for (int i = 0; i < seconds / kFrame && !done() && pilot.Drive(kFrame); ++i) {
      engine.Tick(kFrame);
    }
  }
  std::string Countdown() const {
    return engine.Find("Hud/Countdown/Digits")->GetComponent<Text>()->text();
  }
  // Lets a cone fall onto the roof of the car, which stands frozen.
  void DropConeOnTheCar() {
    SceneObject* cone = engine.FindWithTag("Manager")->parent()->Find("Obstacles/Cone0");
    cone->transform().setPosition(car->transform().position() + glm::vec3(0, 2.5f, 0));
    Frames(2 * 60);
  }
};

TEST_F(LevelOutcomesTest, TheHitThatReachesTheLimitFailsTheLevelForGood) {
  Open(2);  // a barrier stands just past the bay
  // Two hits are already on the count, so the single hit driven below is the third and reaches the
  // limit. The saved total still rises only by that one real hit.
  parking->CollisionCount = 2;
  const int32_t ads = keys::countads.Get();
  Ref<ParkingManager> manager = parking;
  // The target lies 6 units beyond the middle of the bay, so the car drives through the bay and
  // into the barrier.
  DriveTo(Bay() + glm::vec3(0, 0, 6), {0, 0, 1}, [&] { return !manager; });
  ASSERT_FALSE(manager);  // removed from the scene
  EXPECT_TRUE(engine.Find("Hud/FailedMenu")->activeSelf());
  EXPECT_EQ(engine.Find("Hud/FailedMenu/Reason")->GetComponent<Text>()->text(), "Too many hits");
  // The hit is felt: the counter swells and a knock sounds.
  EXPECT_GT(engine.Find("Hud/Collisions/Count")->transform().localScale().x, 1.1f);
  EXPECT_TRUE(engine.Find("HitFeedback")->GetComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(keys::TotalCollisions.Get(), 1);
  EXPECT_EQ(keys::TotalFailed.Get(), 1);
  EXPECT_EQ(keys::countads.Get(), ads + 1);  // an ordinary obstacle offers an interstitial
  EXPECT_TRUE(car->sceneObject().GetComponent<Rigidbody>()->isKinematic);
  // The fuel is noted after the fail and must be unchanged 300 frames, or five seconds, later.
  const int32_t fuel = Gamemanager::Instance->fuelSystem.TotalFuel;
  Frames(5 * 60);
  EXPECT_EQ(Gamemanager::Instance->fuelSystem.TotalFuel, fuel);  // nothing burns any more
  EXPECT_EQ(keys::TotalPassed.Get(), 0);
}

TEST_F(LevelOutcomesTest, AClockThatRunsOutSaysTheTimeIsUp) {
  Open(0);
  parking->timeLimit = true;
  parking->minutes = 0;
  parking->seconds = 2;
  // 180 frames are three seconds, one more than the two left on the clock.
  Frames(3 * 60);
  EXPECT_TRUE(engine.Find("Hud/FailedMenu")->activeSelf());
  EXPECT_EQ(engine.Find("Hud/FailedMenu/Reason")->GetComponent<Text>()->text(), "Time is up");
}

// A player who leaves the window (another window takes the focus, or the page is hidden) finds the
// level paused where it was; the clock does not run out behind the player's back.
TEST_F(LevelOutcomesTest, LeavingTheWindowPausesALevelInPlayAndNothingElse) {
  Open(0);
  Input& input = engine.GetOrAddSubsystem<Input>();
  PauseMen& menu = *engine.FindObjectOfType<PauseMen>();
  parking->timeLimit = true;
  parking->minutes = 0;
  parking->seconds = 2;
  input.FocusLostNow();
  Frames(1);
  EXPECT_TRUE(engine.Find("Controls/PauseScreen")->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(menu.enginecaraudio->isPaused());
  Frames(3 * 60);
  EXPECT_FALSE(engine.Find("Hud/FailedMenu")->activeSelf());

  // A panel already up stays as it is.
  menu.Resume();
  menu.FuelShop();
  input.FocusLostNow();
  Frames(2);
  EXPECT_TRUE(engine.Find("Controls/FuelShop")->activeSelf());
  EXPECT_FALSE(engine.Find("Controls/PauseScreen")->activeSelf());

  // Over the failure screen the level is not in play: nothing pauses.
  menu.ResumeFuelShop();
  Frames(3 * 60);
  ASSERT_TRUE(engine.Find("Hud/FailedMenu")->activeSelf());
  input.FocusLostNow();
  Frames(2);
  EXPECT_FALSE(engine.Find("Controls/PauseScreen")->activeSelf());
  EXPECT_TRUE(engine.Find("Hud/FailedMenu")->activeSelf());
}

TEST_F(LevelOutcomesTest, AParkedCarFailsTheLevelOnItsFourthHitWithoutAnAdvert) {
  Open(4);  // parked cars on both sides of the bay
  parking->CollisionCount = 3;
  const int32_t ads = keys::countads.Get();
  Ref<ParkingManager> manager = parking;
  const glm::vec3 parked =
      engine.FindWithTag("Manager")->parent()->Find("Obstacles/Parked0")->transform().position();
  DriveTo(parked, {0, 0, 1}, [&] { return !manager; });
  ASSERT_FALSE(manager);
  EXPECT_TRUE(engine.Find("Hud/FailedMenu")->activeSelf());
  EXPECT_EQ(keys::countads.Get(), ads);
  // The fourth hit fails the level, but the counter stops at the level's limit.
  EXPECT_EQ(engine.Find("Hud/Collisions/Count")->GetComponent<Text>()->text(), "3");
  EXPECT_EQ(engine.Find("Hud/Collisions/Limit")->GetComponent<Text>()->text(), "/3");
}

// Braking and steering too late: the keys are still down when the failure screen comes up.
TEST_F(LevelOutcomesTest, KeysHeldThroughTheFailingHitPressNothingOnTheFailureScreen) {
  Open(4);
  parking->CollisionCount = 3;
  Ref<ParkingManager> manager = parking;
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();
  const glm::vec3 parked =
      engine.FindWithTag("Manager")->parent()->Find("Obstacles/Parked0")->transform().position();
  const auto close = [&] {
    return glm::distance(car->transform().position(), parked) < 4.6f || !manager;
  };
  DriveTo(parked, {0, 0, 1}, close);
  const std::vector<KeyCode> held = {KeyCode::DownArrow, KeyCode::Space, KeyCode::LeftArrow,
                                     KeyCode::Return};
  input.KeyUp(KeyCode::UpArrow);
  for (KeyCode key : held) input.KeyDown(key);
  input.SetGamepadButton(GamepadButton::South, true);
  input.SetGamepadAxis(GamepadAxis::LeftY, 1.0f);  // the pad's stick pulled back: braking
  for (int i = 0; i < 5 * 60 && manager; ++i) engine.Tick(kFrame);
  ASSERT_FALSE(manager);
  const int32_t sound = keys::AudioActive.Get();
  Ref<SceneObject> failed = engine.Find("Hud/FailedMenu");
  Frames(3 * 60);       // long past the keys' repeat delay
  ASSERT_TRUE(failed);  // nothing reloaded the level
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(keys::AudioActive.Get(), sound);
  EXPECT_TRUE(engine.Find("Hud/FailedMenu/Sound")->GetComponent<Toggle>()->isOn());
  EXPECT_FALSE(ui.focus().shown());
  ASSERT_NE(ui.focus().focused(), nullptr);
  EXPECT_EQ(ui.focus().focused()->sceneObject().path(), "Hud/FailedMenu/Retry");

  // Let go, and the same keys work the screen: the first arrow shows the focus, the next moves it.
  for (KeyCode key : held) input.KeyUp(key);
  input.SetGamepadButton(GamepadButton::South, false);
  input.SetGamepadAxis(GamepadAxis::LeftY, 0.0f);
  Frames(2);
  input.Tap(KeyCode::DownArrow);
  Frames(2);
  EXPECT_TRUE(ui.focus().shown());
  input.Tap(KeyCode::RightArrow);
  Frames(2);
  EXPECT_NE(ui.focus().focused()->sceneObject().path(), "Hud/FailedMenu/Retry");
}

TEST_F(LevelOutcomesTest, GoingOnFromTheLastLevelStartsAgainAtTheFirst) {
  Open(kLastLevel);
  ParkWithPilot();
  ASSERT_TRUE(parking->finished());
  auto* menu = engine.Find("Controls")->GetComponent<PauseMen>();
  // The finish screen's "Next" button.
  engine.Find("Hud/FinishMenu/Next")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(keys::LevelID.Get(), kLastLevel + 1);
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 3000 && !engine.Find("Levels/Level0")->activeSelf(); ++i) {
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(engine.Find("Levels/Level0")->activeSelf());
  EXPECT_FALSE(engine.Find("Levels/Level" + std::to_string(kLastLevel))->activeSelf());
  EXPECT_EQ(keys::LevelID.Get(), 0);
  EXPECT_THAT(log.lines, ::testing::Contains("last Level"));
}

TEST_F(LevelOutcomesTest, RetryReloadsTheLevelAtOnceWithAMessage) {
  Open(3);
  auto* menu = engine.Find("Controls")->GetComponent<PauseMen>();
  menu->Pause();
  // Goes empty when the old scene's manager is destroyed, which is how the test tells a true
  // reload from the same scene still standing.
  Ref<ParkingManager> before = parking;
  menu->Retry();
  // The message, the closed pause screen and the time scale are checked before the tick, while the
  // old scene's objects still exist.
  EXPECT_EQ(engine.Find("Controls/LoadingMessage")->GetComponent<Text>()->text(), "Please Wait...");
  EXPECT_FALSE(engine.Find("Controls/PauseScreen")->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  engine.Tick(kFrame);  // the switch comes at the end of this frame
  EXPECT_FALSE(before);
  EXPECT_EQ(engine.activeSceneName(), "Game");
  EXPECT_TRUE(engine.Find("Levels/Level3")->activeSelf());
}

// Every level has a clock: the finish screen and the level list show the time that was really left
// on it, the HUD's clock read at the moment the level was scored.
TEST_F(LevelOutcomesTest, TheFinishScreenAndTheLevelListShowTheTimeLeftOnTheClock) {
  Open(0);
  ASSERT_TRUE(parking->timeLimit);
  const float clock = parking->seconds + 59.0f * parking->minutes;
  const double started = engine.clock().time;
  ParkWithPilot();
  ASSERT_TRUE(parking->finished());
  const float left = parking->seconds + 59.0f * parking->minutes;
  EXPECT_NEAR(left, clock - (engine.clock().time - started), 1.0);
  EXPECT_LT(left, clock - 10.0f);  // the drive and the four seconds in the bay came off it
  const std::string remaining =
      engine.Find("Hud/TimeLimit/Remaining")->GetComponent<Text>()->text();
  EXPECT_EQ(engine.Find("Hud/FinishMenu/CurrentTime")->GetComponent<Text>()->text(),
            "CurrentTime : " + remaining);
  EXPECT_EQ(engine.Find("Hud/FinishMenu/BestTime")->GetComponent<Text>()->text(),
            "Best Time : " + remaining);
  EXPECT_EQ(keys::Minutes.Get(0), parking->minutes);
  EXPECT_EQ(keys::Seconds.Get(0), parking->seconds);

  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  engine.Tick(kFrame);
  engine.Find("Menu/Sidebar/LevelsButton")->GetComponent<Button>()->onClick.Invoke();
  engine.Tick(kFrame);
  const std::string seconds = remaining.substr(remaining.find(':') + 1);
  EXPECT_EQ(engine.Find("Menu/Levels/Card/LevelList/Scroll/Grid/Level0/BestTime")
                ->GetComponent<Text>()
                ->text(),
            "00: 00 : " + seconds);
}

// The finish check is still waiting when the player leaves for another level from the pause
// list: the attempt ends there, and neither the level picked nor the one left is scored.
TEST_F(LevelOutcomesTest, LeavingForAnotherLevelDuringTheCountdownScoresNothing) {
  keys::LevelNum.Set(8);
  Open(7);
  ParkWithPilotUntil([&] { return parking->finishCheckPending() && Countdown() == "0"; });
  ASSERT_EQ(Countdown(), "0");
  Frames(55);  // a few frames short of the finish, fewer than the load takes
  ASSERT_FALSE(parking->finished());
  Ref<PauseMen> before = engine.Find("Controls")->GetComponent<PauseMen>();
  before->Pause();
  Click("Controls/PauseScreen/Levels");
  engine.Tick(kFrame);
  Click("Controls/LevelsPanel/Card/LevelList/Scroll/Grid/Level6");
  Click("Controls/LevelsPanel/Card/LevelList/Dialog/Card/Play");
  ASSERT_TRUE(FramesUntil(engine, [&] { return !before; }));
  EXPECT_TRUE(engine.Find("Levels/Level6")->activeSelf());
  for (const int32_t level : {6, 7}) {
    EXPECT_EQ(keys::Star.Get(level), 0) << level;
    EXPECT_EQ(keys::Minutes.Get(level), 0.0f) << level;
    EXPECT_EQ(keys::Seconds.Get(level), 0.0f) << level;
  }
  EXPECT_EQ(keys::LevelNum.Get(), 8);
  EXPECT_EQ(keys::TotalPassed.Get(), 0);
  EXPECT_EQ(keys::TotalFailed.Get(), 0);
}

// The pause screen's Retry and Garage leave the level in the very frame the finish would come:
// the attempt ends first, and nothing is scored.
TEST_F(LevelOutcomesTest, RetryOrGarageInTheFrameOfTheFinishScoresNothing) {
  const auto toTheFinish = [&] {
    Open(3);
    ParkWithPilotUntil([&] { return parking->finishCheckPending() && Countdown() == "0"; });
  };
  toTheFinish();
  int frames = 0;
  for (; frames < 120 && !parking->finished(); ++frames) engine.Tick(kFrame);
  ASSERT_TRUE(parking->finished());
  keys::Star.Set(3, 0);
  keys::TotalPassed.Set(0);
  for (const char* button : {"Controls/PauseScreen/Retry", "Controls/PauseScreen/Garage"}) {
    toTheFinish();
    Frames(frames - 1);
    ASSERT_FALSE(parking->finished()) << button;
    Click(button);
    engine.Tick(kFrame);  // the frame of the finish, and of the switch at its end
    EXPECT_EQ(keys::Star.Get(3), 0) << button;
    EXPECT_EQ(keys::TotalPassed.Get(), 0) << button;
  }
}

// A level picked during the attempt is not the level scored: the attempt keeps the level it
// started on, whatever the choice says when it ends.
TEST_F(LevelOutcomesTest, AnAttemptIsScoredForTheLevelItStartedOn) {
  keys::LevelNum.Set(8);
  Open(7);
  keys::LevelID.Set(2);  // the pause list's choice, its scene not loaded yet
  ParkWithPilot();
  ASSERT_TRUE(parking->finished());
  EXPECT_GT(keys::Star.Get(7), 0);
  EXPECT_EQ(keys::Star.Get(2), 0);
  EXPECT_EQ(keys::LevelNum.Get(), 9);
  EXPECT_EQ(keys::Minutes.Get(7), parking->minutes);
  EXPECT_EQ(keys::Seconds.Get(7), parking->seconds);
  EXPECT_EQ(keys::Seconds.Get(2), 0.0f);
}

// Once the attempt is scored or timed out, an obstacle that still meets the frozen car counts
// nothing: no hit, no second failure, no failure screen over the finish screen, no advert.
TEST_F(LevelOutcomesTest, AnEndedAttemptCountsNoMoreHits) {
  const bool parks[] = {true, false};  // scored, or out of time
  for (const bool parked : parks) {
    Open(2);  // cones stand beside the barrier
    if (parked) {
      ParkWithPilot();
      ASSERT_TRUE(parking->finished());
    } else {
      parking->TimeFailed();
    }
    parking->CollisionCount = parking->CollistionCounttofailed - 1;  // one hit short of failing
    const int32_t failed = keys::TotalFailed.Get();
    const int32_t hits = keys::TotalCollisions.Get();
    const int32_t ads = keys::countads.Get();
    const int32_t count = parking->CollisionCount;
    const bool failureShown = engine.Find("Hud/FailedMenu")->activeSelf();
    Ref<ParkingManager> manager = parking;
    DropConeOnTheCar();
    EXPECT_EQ(keys::TotalFailed.Get(), failed) << parked;
    EXPECT_EQ(keys::TotalCollisions.Get(), hits) << parked;
    EXPECT_EQ(keys::countads.Get(), ads) << parked;
    ASSERT_TRUE(manager) << parked;  // not removed by a failure
    EXPECT_EQ(manager->CollisionCount, count) << parked;
    EXPECT_EQ(engine.Find("Hud/FailedMenu")->activeSelf(), failureShown) << parked;
    EXPECT_EQ(keys::TotalPassed.Get(), parked ? 1 : 0) << parked;
    keys::TotalPassed.Set(0);
  }
}

// A build without a remote address paces its interstitials by the settings it ships (every third
// level end), not one after every level.
TEST_F(LevelOutcomesTest, WithoutARemoteAddressAnInterstitialFollowsEveryThirdLevelEnd) {
  remote_address::SetBase({});
  const bool parks[] = {true, false, true, true, false, true};  // parked, or out of time
  std::vector<bool> shown;
  for (const bool parked : parks) {
    Open(0);
    AdSdk& ads = AdSdk::Get();
    ASSERT_TRUE(FramesUntil(engine, [&] {
      return ads.IsInterstitialReady() && Gamemanager::Instance->requistWebtext.LoadingTxtIsDone;
    }));
    if (parked) {
      ParkWithPilot();
      ASSERT_TRUE(parking->finished());
    } else {
      parking->TimeFailed();
    }
    shown.push_back(ads.interstitialShowing());
    if (!shown.back()) continue;
    ASSERT_TRUE(FramesUntil(engine, [&] { return ads.canCloseInterstitial(); }));
    ads.CloseInterstitial();  // the player's tap on its close button
  }
  EXPECT_EQ(keys::countshowinterstitial.Get(), 3);
  EXPECT_THAT(shown, ::testing::ElementsAre(false, false, true, false, false, true));
}

}  // namespace
