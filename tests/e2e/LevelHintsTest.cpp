#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "level/PathHint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/PathTracker.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kTurnIn = 3;       // "Turn In": the bay across the lot, to the left
constexpr int32_t kOffTheAisle = 7;  // past the bay forwards, then back into it

// A level of a shipped level scene, played from the keys.
class LevelHintsTest : public ::testing::TestWithParam<const char*> {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
  UiSystem& ui = engine.GetOrAddSubsystem<UiSystem>();

  void Open(int32_t level, int32_t coins) {
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    keys::Coins.Set(coins);
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    Frames(30);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Tick(kFrame);
  }
  void Key(KeyCode key) {
    input.Tap(key);
    Frames(2);
  }
  std::string Focused() const {
    const Selectable* widget = ui.focus().focused();
    return widget ? widget->sceneObject().path() : "(nothing)";
  }
  bool Shown(const std::string& path) const {
    const SceneObject* object = engine.Find(path);
    return object && object->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    return engine.Find(path)->GetComponent<Text>()->text();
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
TEST_P(LevelHintsTest, TheLineStaysWhileTheCarFollowsItAndIsPlannedAgainOnceItLeavesIt) {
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

  // Off the line by a few metres: a new one from where the car now stands.
  engine.Find("Car")->transform().setPosition(Car() + glm::vec3(-2.5f, 0, 0));
  engine.Find("Car")->GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
  for (int i = 0; i < 2000 && NotOn(DashesShown(), line) == 0; ++i) {
    car.Move(0.0f, 0.0f, true);
    engine.Tick(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  EXPECT_GT(NotOn(DashesShown(), line), 0u);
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
  EXPECT_EQ(TextOf("Hud/Banner/Message"), "There is not \n enough money");
}

INSTANTIATE_TEST_SUITE_P(BothLevelScenes, LevelHintsTest, ::testing::Values("Game", "Day_Scene"));

}  // namespace
