#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "level/ParkingManager.h"
#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/PilotDriver.h"
#include "support/PlayerControls.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kLevels = 6;            // a new player's first levels
constexpr float kNewPlayersPace = 1.8f;   // seconds on the move for each of the pilot's
constexpr double kGiveUpSeconds = 150.0;  // of one attempt, before the player retries it
constexpr int32_t kTries = 2;             // a player may retry a level once
constexpr int64_t kMenuFinger = 0;        // the driving fingers are lifted before a menu is used
constexpr int kReaction = 12;             // frames before a player presses what has just shown
constexpr int kMostArrows = 12;           // to bring the focus to a button on one screen

// How the player plays: the garage's button that starts the level scene, and its controls.
struct Scheme {
  const char* name;
  const char* playButton;
  const char* scene;
  bool touch;
};

void PrintTo(const Scheme& scheme, std::ostream* out) {
  *out << scheme.name;
}

const Scheme kKeyboard{"Keyboard", "Menu/Play", "Game", false};
const Scheme kTouch{"Touch", "Menu/PlayDay", "Day_Scene", true};

struct LevelPlayed {
  int32_t level = 0;
  double seconds = 0.0;  // from the level's first frame to its score, over every try
  int32_t tries = 0;
  int32_t hits = 0;
  int32_t coins = 0;
  int32_t fuel = 0;
  bool advert = false;     // an interstitial came at its end
  std::string left = "-";  // on a timed level's clock when it was scored, as the HUD shows it
};

// "m:ss" as the level's clock shows it.
std::string ClockText(const ParkingManager& attempt) {
  if (!attempt.timeLimit) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(attempt.minutes),
                static_cast<int>(attempt.seconds));
  return text;
}

// A new player's first levels, from a new save in the garage to the seventh level: every level
// driven into its bay through the player's own controls only (keys, or touches on the screen's
// controls and buttons), going on with the finish screen's "Next", closing the adverts that come
// once they may be closed, never buying fuel, using a can or watching a video for coins.
class PlaythroughTest : public ::testing::TestWithParam<Scheme>, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  int32_t coins = 0;  // the balance last seen
  int32_t fuel = 0;   // the tank last seen

  PlaythroughTest() : ScenePlay(engine, {.missingIsHidden = true}) {}

  const Scheme& scheme() const { return GetParam(); }
  void Frames(int count) override {
    for (int i = 0; i < count; ++i) TickWhenRead(engine, kFrame);
  }
  ParkingManager* Attempt() const {
    SceneObject* manager = engine.FindWithTag("Manager");
    return manager ? manager->GetComponent<ParkingManager>() : nullptr;
  }

  glm::vec2 CentreOf(const std::string& path) const {
    return engine.Find(path)->GetComponent<RectTransform>()->placed().At({0.5f, 0.5f});
  }

  // Brings the keyboard focus to `path` as a player does, one arrow toward it at a time (the
  // first arrow only brings up the focus ring, on the screen's first button).
  void FocusWithKeys(const std::string& path) {
    if (!ui.focus().shown()) Key(KeyCode::DownArrow);
    const glm::vec2 target = CentreOf(path);
    for (int i = 0; i < kMostArrows && ui.focus().focused() && Focused() != path; ++i) {
      const glm::vec2 off = target - CentreOf(Focused());  // y grows upwards
      if (std::abs(off.x) > std::abs(off.y)) {
        Key(off.x > 0.0f ? KeyCode::RightArrow : KeyCode::LeftArrow);
      } else {
        Key(off.y > 0.0f ? KeyCode::UpArrow : KeyCode::DownArrow);
      }
    }
    ASSERT_EQ(Focused(), path);
  }

  // Presses a button the player's way: a finger on it, or the keys.
  void Press(const std::string& path) {
    if (scheme().touch) {
      const glm::vec2 at = PlayerControls::PointOn(engine, path);
      input.FingerDown(kMenuFinger, at);
      Frames(2);
      input.FingerUp(kMenuFinger, at);
      Frames(2);
      return;
    }
    ASSERT_NO_FATAL_FAILURE(FocusWithKeys(path));
    Key(KeyCode::Return);
  }

  // The advert that a level's end may bring, closed once its close button shows.
  void CloseAdvertIfShown(bool* shown = nullptr) {
    const std::string card = "HouseAds/Interstitial";
    if (!Shown(card)) return;
    if (shown) *shown = true;
    ASSERT_TRUE(FramesUntil(engine, [&] { return Shown(card + "/Close"); }));
    Frames(kReaction);
    Press(card + "/Close");
    ASSERT_FALSE(Shown(card));
  }

  // What the player must never do, watched in every frame: buy, spend, or run the tank dry.
  void WatchTheEconomy() {
    ASSERT_GE(keys::Coins.Get(), coins) << "coins were spent";
    coins = keys::Coins.Get();
    ASSERT_EQ(keys::CanGasoline.Get(), 0) << "a can was bought";
    ASSERT_FALSE(Shown("HouseAds/RewardedVideo")) << "a video was watched";
    if (Gamemanager* manager = Gamemanager::Instance.get()) {
      const int32_t tank = manager->fuelSystem.TotalFuel;
      ASSERT_GT(tank, 0) << "the tank ran dry";
      ASSERT_LE(tank, fuel) << "fuel was added";
      fuel = tank;
    }
  }

  // One try at the level on screen, from its first frame until it is scored or over.
  void Try(LevelPlayed& played) {
    ASSERT_TRUE(FramesUntil(engine, [&] {
      return Shown("Levels/Level" + std::to_string(played.level)) && Attempt() != nullptr;
    }));
    ++played.tries;
    const double began = engine.clock().time;
    Frames(30);  // the cover fades, the car settles on its springs
    Ref<ParkingManager> attempt = Attempt();
    PilotDriver driver(engine, kNewPlayersPace);
    while (attempt && !attempt->attemptOver() && engine.clock().time - began < kGiveUpSeconds &&
           driver.Drive(static_cast<float>(kFrame))) {
      TickWhenRead(engine, kFrame);
      ASSERT_NO_FATAL_FAILURE(WatchTheEconomy())
          << "level " << played.level << ", " << engine.clock().time - began << " s in";
      ASSERT_FALSE(Shown("Controls/PauseScreen"));
    }
    driver.LetGo();
    Frames(2);
    played.seconds += engine.clock().time - began;
    played.hits += attempt ? attempt->CollisionCount : 0;
  }

  // Plays the level until it is scored, retrying it once if it fails or the drive gets stuck.
  LevelPlayed Play(int32_t level) {
    LevelPlayed played;
    played.level = level;
    for (int32_t t = 0; t < kTries; ++t) {
      Try(played);
      if (::testing::Test::HasFatalFailure()) return played;
      if (Attempt() && Attempt()->finished()) break;
      CloseAdvertIfShown();
      if (Shown("Hud/FailedMenu")) {
        Press("Hud/FailedMenu/Retry");
      } else {
        Pause();
        Press("Controls/PauseScreen/Retry");
      }
      if (::testing::Test::HasFatalFailure()) return played;
      // A retry from the pause screen starts again from the tank the level began with.
      fuel = keys::CarFuel.Get();
    }
    played.coins = keys::Coins.Get();
    played.fuel = keys::CarFuel.Get();
    if (const ParkingManager* attempt = Attempt()) played.left = ClockText(*attempt);
    return played;
  }

  void Pause() {
    if (scheme().touch) {
      Press("Hud/PauseButton");
    } else {
      Key(KeyCode::Escape);
    }
  }
};

TEST_P(PlaythroughTest, PlaysTheFirstSixLevelsWithNoPurchaseAndNoVideo) {
  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  Frames(30);
  ASSERT_TRUE(Shown("Menu/Consent"));
  Press("Menu/Consent/Accept");
  ASSERT_FALSE(Shown("Menu/Consent"));
  coins = keys::Coins.Get();
  fuel = keys::CarFuel.Get();
  ASSERT_EQ(fuel, 100);        // a new save's full tank
  Press(scheme().playButton);  // on the keys, "Play" is the first button once the consent is gone
  ASSERT_TRUE(FramesUntil(engine, [&] { return engine.activeSceneName() == scheme().scene; }));

  // The table, a line as each level ends, so that a failure shows how far the player came.
  std::printf("%-8s %5s %7s %6s %5s %4s %5s %6s %6s\n", "controls", "level", "time s", "left",
              "tries", "hits", "coins", "fuel %", "advert");
  for (int32_t level = 0; level < kLevels; ++level) {
    const int32_t before = keys::Coins.Get();
    LevelPlayed played = Play(level);
    ASSERT_FALSE(HasFatalFailure()) << "level " << level;
    ASSERT_TRUE(Attempt() && Attempt()->finished()) << "level " << level << " was not scored";
    ASSERT_NO_FATAL_FAILURE(CloseAdvertIfShown(&played.advert));
    std::printf("%-8s %5d %7.1f %6s %5d %4d %5d %6d %6s\n", scheme().name, played.level,
                played.seconds, played.left.c_str(), played.tries, played.hits, played.coins,
                played.fuel, played.advert ? "closed" : "-");
    ASSERT_TRUE(Shown("Hud/FinishMenu")) << "level " << level;
    EXPECT_GE(keys::Star.Get(level), 1) << "level " << level;
    EXPECT_GT(played.fuel, 0) << "level " << level;
    EXPECT_GT(played.coins, before) << "level " << level << " paid nothing";
    EXPECT_EQ(keys::LevelNum.Get(), level + 2) << "level " << level << " unlocked the next";
    Press("Hud/FinishMenu/Next");
  }
  ASSERT_TRUE(FramesUntil(engine, [&] { return Shown("Levels/Level" + std::to_string(kLevels)); }));

  EXPECT_EQ(keys::LevelID.Get(), kLevels);
  EXPECT_EQ(keys::LevelNum.Get(), kLevels + 1);
  EXPECT_EQ(keys::PassedLevels.Get(), kLevels);
  EXPECT_EQ(keys::TotalPassed.Get(), kLevels);
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
  EXPECT_GT(keys::Coins.Get(), 0);
}

// The turns and gear changes of later levels, driven the same way: into a bay off an aisle
// (forwards past it, then back in), a parallel gap and a dead end with no room for a U-turn.
TEST_P(PlaythroughTest, TurnsAndReversesIntoTheBaysOfLaterLevels) {
  for (const int32_t level : {7, 11, 13}) {
    SCOPED_TRACE("level " + std::to_string(level));
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    fuel = 100;
    ASSERT_TRUE(engine.LoadSceneNow(scheme().scene));
    const LevelPlayed played = Play(level);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Attempt() && Attempt()->finished());
    ASSERT_NO_FATAL_FAILURE(CloseAdvertIfShown());
    std::printf("%-8s level %2d parked in %.1f s, %d tries, %d hits\n", scheme().name, level,
                played.seconds, played.tries, played.hits);
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, PlaythroughTest, ::testing::Values(kKeyboard, kTouch),
                         [](const ::testing::TestParamInfo<Scheme>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
