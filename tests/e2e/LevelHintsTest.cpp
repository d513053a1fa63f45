#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "level/HowToPark.h"
#include "level/PathHint.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pilot/PathTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kTurnIn = 3;       // "Turn In": the bay across the lot, to the left
constexpr int32_t kOffTheAisle = 7;  // past the bay forwards, then back into it

// A level of a shipped level scene, played from the keys.
class LevelHintsTest : public ::testing::TestWithParam<const char*>, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  LevelHintsTest() : ScenePlay(engine, {.missingIsHidden = true}) {}

  void Open(int32_t level, int32_t coins) {
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    keys::Coins.Set(coins);
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    Frames(30);
  }
  // Escape, then down from "Resume" to "Show me", then Enter.
  void ShowMeFromThePauseMenu() {
    Key(KeyCode::Escape);
    ASSERT_TRUE(Shown("Controls/PauseScreen"));
    if (!ui.focus().shown()) Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "Controls/PauseScreen/Resume");
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "Controls/PauseScreen/ShowMe");
    Key(KeyCode::Return);
  }
  PathHint& Hint() const { return *engine.Find("Controls")->GetComponent<PathHint>(); }
  // Frames until the planner, on its own thread, has handed over a line.
  void FramesUntilDrawn() {
    for (int i = 0; i < 2000 && Hint().dashesShown() == 0; ++i) {
      engine.Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  glm::vec3 Dash(size_t i) const {
    return engine.Find("GhostPath")->child(i)->transform().position();
  }
  std::vector<glm::vec3> DashesShown() const {
    std::vector<glm::vec3> shown;
    const SceneObject& ghost = *engine.Find("GhostPath");
    for (size_t i = 0; i < ghost.childCount(); ++i) {
      if (ghost.child(i)->activeSelf()) shown.push_back(ghost.child(i)->transform().position());
    }
    return shown;
  }
  // How many of `dashes` are not among `line`.
  static size_t NotOn(const std::vector<glm::vec3>& dashes, const std::vector<glm::vec3>& line) {
    size_t off = 0;
    for (const glm::vec3& dash : dashes) {
      const auto same = [&](const glm::vec3& d) { return glm::length(d - dash) < 0.01f; };
      off += std::none_of(line.begin(), line.end(), same);
    }
    return off;
  }
  glm::vec3 Car() const { return engine.Find("Car")->transform().position(); }
  glm::vec3 Bay() const {
    return engine.FindWithTag("Manager")->parent()->Find("Bay")->transform().position();
  }
};

TEST_P(LevelHintsTest, TheLevelsNameAndHintShowAtItsStartAndThenGo) {
  Open(kTurnIn, 0);
  ASSERT_TRUE(Shown("Hud/Intro"));
  EXPECT_EQ(TextOf("Hud/Intro/Title"), "Turn In");
  EXPECT_EQ(TextOf("Hud/Intro/Hint"), "Turn left into the bay across the lot");
  Frames(6 * 60);
  EXPECT_FALSE(Shown("Hud/Intro"));
}

// A driver on the move needs the view of the lot the intro covers.
TEST_P(LevelHintsTest, TheIntroGoesAsSoonAsTheCarSetsOff) {
  Open(kTurnIn, 0);
  SceneObject& car = *engine.Find("Car");
  const glm::vec3 start = car.transform().position();
  car.transform().setPosition(start + glm::vec3(0, 0, 1));
  Frames(2);
  EXPECT_TRUE(Shown("Hud/Intro"));  // a roll of a metre is not setting off
  car.transform().setPosition(start + glm::vec3(0, 0, 3));
  Frames(2);
  EXPECT_FALSE(Shown("Hud/Intro"));
}

TEST_P(LevelHintsTest, PausingTakesTheIntroAway) {
  Open(kTurnIn, 0);
  ASSERT_TRUE(Shown("Hud/Intro"));
  Key(KeyCode::Escape);
  ASSERT_TRUE(Shown("Controls/PauseScreen"));
  EXPECT_FALSE(Shown("Hud/Intro"));
}

TEST_P(LevelHintsTest, ShowMeDrawsTheWayToTheBayForCoinsAndFollowsTheCar) {
  Open(kTurnIn, 150);
  ShowMeFromThePauseMenu();
  EXPECT_FALSE(Shown("Controls/PauseScreen"));  // back to the lot to see it
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(keys::Coins.Get(), 50);
  FramesUntilDrawn();
  const size_t dashes = Hint().dashesShown();
  ASSERT_GT(dashes, 10u);
  // From the car to the bay, on the ground.
  EXPECT_LT(glm::length(Dash(0) - Car() * glm::vec3(1, 0, 1)), 1.5f);
  EXPECT_LT(glm::length(Dash(dashes - 1) - Bay()), 1.0f);
  EXPECT_NEAR(Dash(0).y, 0.035f, 0.01f);

  // The car moves on: the line starts again where it now stands.
  Rigidbody& body = *engine.Find("Car")->GetComponent<Rigidbody>();
  engine.Find("Car")->transform().setPosition(Car() + glm::vec3(2.5f, 0, 3));
  body.setVelocity(glm::vec3(0.0f));
  Frames(2);
  for (int i = 0; i < 2000 && glm::length(Dash(0) - Car() * glm::vec3(1, 0, 1)) > 1.5f; ++i) {
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_LT(glm::length(Dash(0) - Car() * glm::vec3(1, 0, 1)), 1.5f);

  // Bought for this attempt: asking again costs nothing.
  ShowMeFromThePauseMenu();
  EXPECT_EQ(keys::Coins.Get(), 50);
  EXPECT_TRUE(Hint().bought());
}

// A line that jumped about as the car drove along it would leave the player guessing.
TEST_P(LevelHintsTest, TheLineStaysWhileTheCarFollowsItAndIsPlannedAgainWhenBlockedOrLeft) {
  Open(kOffTheAisle, 150);
  ShowMeFromThePauseMenu();
  FramesUntilDrawn();
  const std::vector<glm::vec3> line = DashesShown();
  ASSERT_GT(line.size(), 10u);
  ASSERT_GE(Hint().path().gearChanges(), 1);

  // Along the line, forwards past the bay and on into the backing up, as the player would.
  CarController& car = *engine.FindObjectOfType<CarController>();
  PathTracker tracker(Hint().path(), CarShape::Of(car));
  const float partly = Hint().path().length() * 0.6f;
  for (int i = 0; i < 60 / kFrame && tracker.driven() < partly; ++i) {
    const DriveInput drive = tracker.Next(car, static_cast<float>(kFrame));
    car.Move(drive.motor, drive.steer, drive.hand);
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_GE(tracker.driven(), partly);
  for (int i = 0; i < 120; ++i) {  // standing on the brake, time for any plan to come back
    car.Move(0.0f, 0.0f, true);
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::vector<glm::vec3> followed = DashesShown();
  EXPECT_LT(followed.size(), line.size() * 3 / 4);  // what was driven is gone
  EXPECT_GT(followed.size(), 2u);
  EXPECT_EQ(NotOn(followed, line), 0u);  // what is left is the same line

  // Something pushed into the way ahead while the car stands: a new line goes round it.
  SceneObject& wall = *engine.FindWithTag("Manager")->parent()->Find("Obstacles/Wall0");
  const glm::vec3 blocked = DashesShown()[DashesShown().size() / 2];
  wall.transform().setPosition({blocked.x, 0.0f, blocked.z});
  for (int i = 0; i < 2000 && NotOn(DashesShown(), followed) == 0; ++i) {
    car.Move(0.0f, 0.0f, true);
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GT(NotOn(DashesShown(), followed), 0u);
  wall.transform().setPosition({0.0f, -20.0f, 0.0f});  // out of the way again

  // Off the line by a few metres: a new one from where the car now stands.
  engine.Find("Car")->transform().setPosition(Car() + glm::vec3(-2.5f, 0, 0));
  engine.Find("Car")->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
  const std::vector<glm::vec3> before = DashesShown();
  const auto fromTheCar = [&] {
    const std::vector<glm::vec3> now = DashesShown();
    return !now.empty() && glm::length(now.front() - Car() * glm::vec3(1, 0, 1)) < 1.5f;
  };
  for (int i = 0; i < 2000 && !fromTheCar(); ++i) {
    car.Move(0.0f, 0.0f, true);
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GT(NotOn(DashesShown(), before), 0u);
  ASSERT_FALSE(DashesShown().empty());
  EXPECT_LT(glm::length(DashesShown().front() - Car() * glm::vec3(1, 0, 1)), 1.5f);
}

TEST_P(LevelHintsTest, ShowMeWithoutEnoughCoinsSaysSoAndDrawsNothing) {
  Open(kTurnIn, 99);
  ShowMeFromThePauseMenu();
  EXPECT_EQ(keys::Coins.Get(), 99);
  EXPECT_FALSE(Hint().bought());
  EXPECT_TRUE(Shown("Controls/PauseScreen"));  // the player can choose something else
  Frames(30);
  EXPECT_EQ(Hint().dashesShown(), 0u);
  EXPECT_EQ(TextOf("Messages/Banner/Message"), "There is not \n enough money");
}

// During play from the HUD's button: the game holds while the panel is up, and whichever way it
// closes (its button, Escape, pad B) play goes on with no pause screen in between. The advert
// banner is up: a panel whose button it covered would not take the keys.
TEST_P(LevelHintsTest, HowToParkHoldsTheGameWhileItIsOpenAndClosesEveryWay) {
  Open(kTurnIn, 0);
  ASSERT_TRUE(FramesUntil(engine, [] { return AdSdk::Get().bannerShowing(); }));
  const auto press = [&](const std::function<void()>& close) {
    engine.Find("Hud/HelpButton")->GetComponent<Button>()->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(Shown("Controls/HowToPark"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Focused(), "Controls/HowToPark/Card/Close");
    close();
    Frames(1);
    EXPECT_FALSE(Shown("Controls/HowToPark"));
    EXPECT_FALSE(Shown("Controls/PauseScreen"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  };
  press([&] {
    engine.Find("Controls/HowToPark/Card/Close")->GetComponent<Button>()->onClick.Invoke();
  });
  press([&] { Key(KeyCode::Escape); });
  press([&] {
    input.SetGamepadButton(GamepadButton::East, true);
    engine.Tick(kFrame);
    input.SetGamepadButton(GamepadButton::East, false);
    Frames(2);
  });
}

// From the pause menu with the keys only; closing it goes back to the pause menu, still paused.
TEST_P(LevelHintsTest, HowToParkOpensFromThePauseMenuAndGoesBackToIt) {
  Open(kTurnIn, 0);
  Key(KeyCode::Escape);
  if (!ui.focus().shown()) Key(KeyCode::DownArrow);
  Key(KeyCode::DownArrow);  // "Show me"
  Key(KeyCode::LeftArrow);
  ASSERT_EQ(Focused(), "Controls/PauseScreen/HowToPark");
  Key(KeyCode::Return);
  ASSERT_TRUE(Shown("Controls/HowToPark"));
  EXPECT_EQ(Focused(), "Controls/HowToPark/Card/Close");
  Key(KeyCode::Return);
  EXPECT_FALSE(Shown("Controls/HowToPark"));
  EXPECT_TRUE(Shown("Controls/PauseScreen"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(Focused(), "Controls/PauseScreen/HowToPark");
}

// The finish and failure screens' buttons open the same panel over them; closing it goes back to
// that screen, which holds the game as well.
TEST_P(LevelHintsTest, HowToParkOpensFromTheFinishAndFailureScreens) {
  Open(kTurnIn, 0);
  for (const char* button : {"Hud/FinishMenu/HintButton", "Hud/FailedMenu/HowToPark"}) {
    engine.Find(button)->parent()->SetActive(true);
    engine.Find(button)->GetComponent<Button>()->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(Shown("Controls/HowToPark")) << button;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    input.SetGamepadButton(GamepadButton::East, true);
    engine.Tick(kFrame);
    input.SetGamepadButton(GamepadButton::East, false);
    Frames(2);
    EXPECT_FALSE(Shown("Controls/HowToPark")) << button;
    EXPECT_TRUE(Shown(engine.Find(button)->parent()->path())) << button;
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    engine.Find(button)->parent()->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevelScenes, LevelHintsTest, ::testing::Values("Game", "Day_Scene"));

// Each control scheme gets its own page: the keys and the pad in "Game", and in "Day_Scene" the
// steering the player chose.
struct SchemeCase {
  const char* scene;
  int32_t controlType;
  const char* picture;
  const char* steering;
  const char* cameras;
};

class HowToParkSchemeTest : public ::testing::TestWithParam<SchemeCase> {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
};

TEST_P(HowToParkSchemeTest, ShowsTheControlsOfTheSchemeInUse) {
  const SchemeCase& c = GetParam();
  keys::CarFuel.Set(100);
  keys::ControlType.Set(c.controlType);
  ASSERT_TRUE(engine.LoadSceneNow(c.scene));
  for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
  engine.Find("Controls")->GetComponent<HowToPark>()->Open();
  const std::string pictures = "Controls/HowToPark/Card/Columns/Controls/";
  for (const char* picture : {"KeysPicture", "WheelPicture", "ArrowsPicture", "TiltPicture"}) {
    EXPECT_EQ(engine.Find(pictures + picture)->activeInHierarchy(),
              std::string(picture) == c.picture)
        << picture;
  }
  const auto text = [&](const std::string& path) {
    return engine.Find(path)->GetComponent<Text>()->text();
  };
  EXPECT_NE(text(pictures + "Text").find(c.steering), std::string::npos) << text(pictures + "Text");
  EXPECT_NE(text("Controls/HowToPark/Card/Columns/Cameras/Text").find(c.cameras),
            std::string::npos);
  EXPECT_NE(text("Controls/HowToPark/Card/Columns/Bay/Rule").find("four seconds"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, HowToParkSchemeTest,
    ::testing::Values(SchemeCase{"Game", 0, "KeysPicture", "Left and Right", "C (pad: Y)"},
                      SchemeCase{"Day_Scene", 0, "WheelPicture", "steering wheel", "camera button"},
                      SchemeCase{"Day_Scene", 1, "ArrowsPicture", "< and >", "camera button"},
                      SchemeCase{"Day_Scene", 3, "TiltPicture", "tilt the phone", "pinch"}),
    [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.picture; });

}  // namespace
