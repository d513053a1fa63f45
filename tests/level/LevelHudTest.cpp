/*
 * Loads the shipped scene over prepared saved values and reads the HUD's labels, gauge and buttons
 * back while frames are ticked. Load writes the fuel, cans, coins and level before it loads the
 * scene, so the first frame already shows them. The tests then change the store or send key
 * presses and look again after further frames, finding widgets by their path through ScenePlay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "manager/Gamemanager.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The HUD of the shipped dusk level scene on a store that already holds a player's progress.
class LevelHudTest : public ::testing::Test, public ScenePlay {
 protected:
  // The base is built before the engine member, so it is handed a reference here that it must not
  // use until the engine exists.
  LevelHudTest() : ScenePlay(engine) {}
  void SetUp() override { Load(40, 0); }

  void Load(int32_t fuel, int32_t cans) {
    keys::CarFuel.Set(fuel);
    keys::CanGasoline.Set(cans);
    keys::Coins.Set(120);
    keys::LevelID.Set(2);
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
  }

  void Run(double seconds) {
    // The small margin absorbs the rounding of the summed frames, so that 0.1 s is six ticks and
    // not seven.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine.Tick(kFrame);
  }

  // Declared before the engine, so it exists when the engine is built and outlives it.
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
};

TEST_F(LevelHudTest, TheFirstFrameShowsTheLevelTheTankTheCoinsAndTheGear) {
  engine.Tick(kFrame);
  EXPECT_EQ(TextOf("Hud/LevelNumber"), "Level 3");
  EXPECT_EQ(TextOf("Hud/FuelGauge/FuelText"), "40%");
  EXPECT_FLOAT_EQ(engine.Find("Hud/FuelGauge")->GetComponent<Image>()->fillAmount(), 0.4f);
  EXPECT_EQ(TextOf("Hud/Coins"), "120");
  EXPECT_EQ(TextOf("Hud/Speedometer/Gear"), "D");
}

struct RefillCase {
  int32_t fuel;
  int32_t cans;
  bool buyFuel;
  bool useCan;
};

TEST_F(LevelHudTest, TheFirstFrameShowsTheRefillButtonTheTankAndTheCansCallFor) {
  // At exactly 50 % neither button shows; below that, a held can replaces the buy button.
  const RefillCase cases[] = {
      {40, 0, true, false}, {40, 2, false, true}, {50, 0, false, false}, {80, 3, false, false}};
  for (const RefillCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.fuel) + "% " + std::to_string(c.cans) + " cans");
    Load(c.fuel, c.cans);
    engine.Tick(kFrame);
    EXPECT_EQ(Shown("Hud/BuyFuel"), c.buyFuel);
    EXPECT_EQ(Shown("Hud/UseCan"), c.useCan);
  }
}

TEST_F(LevelHudTest, TheRefillButtonsFollowTheTankAndTheCansTickByTick) {
  const double interval = Gamemanager::Instance->fuelSystem.FualInterval;
  Run(interval + 0.05);  // the car stands outside the bay: the first tick burns 1 %
  EXPECT_EQ(TextOf("Hud/FuelGauge/FuelText"), "39%");
  EXPECT_TRUE(Shown("Hud/BuyFuel"));  // below half, no can held
  EXPECT_FALSE(Shown("Hud/UseCan"));
  keys::CanGasoline.Set(1);  // bought in the fuel shop, say
  Run(interval);
  EXPECT_TRUE(Shown("Hud/UseCan"));  // a can held: the can button joins
  // Unlike a first frame with cans held, which shows the can button alone, a can gained during
  // play leaves the buy button up.
  EXPECT_TRUE(Shown("Hud/BuyFuel"));
}

TEST_F(LevelHudTest, TheGearIndicatorFollowsTheReverseKey) {
  Input& input = engine.GetOrAddSubsystem<Input>();
  Run(0.1);
  for (const char* gear : {"R", "D", "R"}) {
    SCOPED_TRACE(gear);
    input.Tap(KeyCode::R);
    engine.Tick(kFrame);
    EXPECT_EQ(TextOf("Hud/Speedometer/Gear"), gear);
  }
}

TEST_F(LevelHudTest, TheSpeedometerShowsTheSpeedAndTheGearAsTheCarDrives) {
  Input& input = engine.GetOrAddSubsystem<Input>();
  const CarController& car = *engine.FindObjectOfType<CarController>();
  const Text& gear = *engine.Find("Hud/Speedometer/Gear")->GetComponent<Text>();
  // Kept by value from before the first frame, to compare with the colour in each gear.
  const Color drive = gear.color;
  engine.Tick(kFrame);
  EXPECT_EQ(TextOf("Hud/Speedometer/Speed"), "0");
  EXPECT_EQ(TextOf("Hud/Speedometer/Unit"), "km/h");
  struct Leg {
    bool reverse;
    const char* gear;
  };
  for (const Leg leg : {Leg{false, "D"}, Leg{true, "R"}}) {
    SCOPED_TRACE(leg.gear);
    if (leg.reverse) input.Tap(KeyCode::R);
    // The same key drives both ways; the gear alone picks the direction.
    input.KeyDown(KeyCode::UpArrow);
    Run(1.0);
    input.KeyUp(KeyCode::UpArrow);
    // Whole km/h, either way: reversing at 6 km/h reads "6".
    const float kmh = std::abs(car.speed());
    EXPECT_GT(kmh, 4.0f);
    EXPECT_EQ(TextOf("Hud/Speedometer/Speed"), std::to_string(std::lround(kmh)));
    EXPECT_EQ(TextOf("Hud/Speedometer/Gear"), leg.gear);
    EXPECT_EQ(gear.color == drive, !leg.reverse);  // reverse stands out
    Run(2.0);                                      // the engine brakes it to a halt
    EXPECT_EQ(TextOf("Hud/Speedometer/Speed"), "0");
  }
}

}  // namespace
