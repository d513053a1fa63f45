#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMeasure.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// What a finger and an eye need on a phone, in CSS pixels.
constexpr float kSmallestText = 12.0f;
constexpr float kSmallestTarget = 44.0f;

struct Size {
  int32_t width, height;
};
// Phones held sideways (CSS pixels; the pixel ratio does not change the layout) and the window
// the desktop opens.
constexpr Size kSizes[] = {{915, 412}, {740, 360}, {640, 360}, {1280, 720}};

// One screen the player sees: what is shown to put it up and what is measured on it.
struct PhoneScreen {
  std::string name;
  std::vector<std::string> shown;
  std::vector<std::string> measured;
  std::vector<std::pair<std::string, std::string>> texts{};  // labels the game fills in by then
};

const std::vector<PhoneScreen> kGarage = {
    {"garage", {}, {"Menu"}},
    {"level list", {"Menu/Levels"}, {"Menu/Levels"}},
    {"colours", {"Menu/Colours"}, {"Menu/Colours"}},
    {"settings", {"Menu/Settings"}, {"Menu/Settings"}},
    {"parts", {"Menu/Parts"}, {"Menu/Parts"}},
    {"upgrades", {"Menu/Upgrades"}, {"Menu/Upgrades"}},
    {"statistics", {"Menu/Statistics"}, {"Menu/Statistics"}},
    {"reset progress", {"Menu/ResetProgress"}, {"Menu/ResetProgress"}},
    {"driving keys", {"Menu/DrivingKeys"}, {"Menu/DrivingKeys"}},
    {"link question", {"Menu/LinkQuestion"}, {"Menu/LinkQuestion"}},
};

const std::vector<PhoneScreen> kLevel = {
    {"driving", {"Hud/BuyFuel", "Hud/TimeLimit"}, {"Hud", "Controls"}},
    {"paused", {"Controls/PauseScreen"}, {"Controls/PauseScreen"}},
    {"fuel shop", {"Controls/FuelShop"}, {"Controls/FuelShop"}},
    {"fuel confirmation", {"Controls/FuelConfirm"}, {"Controls/FuelConfirm"}},
    {"link question", {"Controls/LinkQuestion"}, {"Controls/LinkQuestion"}},
    {"how to park", {"Controls/HowToPark"}, {"Controls/HowToPark"}},
    {"level list", {"Controls/LevelsPanel"}, {"Controls/LevelsPanel"}},
    {"settings", {"Controls/SettingsPanel"}, {"Controls/SettingsPanel"}},
    {"finished",
     {"Hud/FinishMenu", "Hud/FinishMenu/Stars3"},
     {"Hud/FinishMenu"},
     {{"Hud/FinishMenu/CoinsLine", "Awarded Coins : 1360"},
      {"Hud/FinishMenu/BestTime", "Best Time : 00:59"},
      {"Hud/FinishMenu/CurrentTime", "CurrentTime : 00:59"}}},
    {"failed",
     {"Hud/FailedMenu"},
     {"Hud/FailedMenu"},
     {{"Hud/FailedMenu/Money", "1,234,567 $"}, {"Hud/FailedMenu/Experience", "Experience 14"}}},
};

// The garage and the touch level's screens in a real window at phone sizes: no text under 12 CSS
// pixels, no target under 44 × 44, nothing over anything else or off the safe area.
class PhoneLayoutRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Parking phone layout test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);  // consent given: nothing covers the garage
    keys::CarFuel.Set(100);
  }
  void TearDown() override {
    view.reset();
    Screen::SetDrawableSize(1280, 720);
  }

  void Resize(Size size) {
    Screen::SetResolution(size.width, size.height, false);
    view->window().ApplyScreenRequest();
    ASSERT_EQ(Screen::width(), size.width);
  }
  void SetShown(const std::vector<std::string>& paths, bool shown) {
    for (const std::string& path : paths) {
      SceneObject* object = view->engine().Find(path);
      ASSERT_TRUE(object) << path;
      object->SetActive(shown);
    }
  }

  void ExpectEveryScreenFits(const char* scene, const std::vector<PhoneScreen>& screens) {
    Engine& engine = view->engine();
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    view->Draw(60);  // the fade clears
    for (const Size size : kSizes) {
      Resize(size);
      for (const PhoneScreen& screen : screens) {
        const std::string name = std::string(scene) + " " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + " " + screen.name;
        SCOPED_TRACE(name);
        SetShown(screen.shown, true);
        for (const auto& [path, text] : screen.texts) {
          engine.Find(path)->GetComponent<Text>()->setText(text);
        }
        view->Draw(3);  // the window's new size, then a still frame
        view->frame().Keep(("phone " + name).c_str());
        const glm::vec2 drawable(static_cast<float>(Screen::width()),
                                 static_cast<float>(Screen::height()));
        const UiMeasure measure = MeasureUi(engine, drawable, screen.measured);
        std::cout << name << ": " << measure << "\n";
        EXPECT_GE(measure.text.size, kSmallestText) << measure;
        EXPECT_GE(measure.target.size, kSmallestTarget) << measure;
        EXPECT_TRUE(measure.overlaps.empty()) << measure;
        EXPECT_TRUE(measure.offScreen.empty()) << measure;
        SetShown(screen.shown, false);
      }
    }
  }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
};

TEST_F(PhoneLayoutRenderTest, EveryGarageScreenIsReadableAndReachable) {
  ExpectEveryScreenFits("Garage", kGarage);
}

TEST_F(PhoneLayoutRenderTest, EveryScreenOfTheTouchLevelIsReadableAndReachable) {
  ExpectEveryScreenFits("Day_Scene", kLevel);
}

}  // namespace
