/*
 * Checks the fuel tank from the stored level to the gauge: level start, purchases, burning, refill
 * buttons and the empty tank. A manager copies the saved CarFuel into its working TotalFuel at
 * start. From then on the burn routine lowers TotalFuel and leaves the store alone, while a
 * purchase changes CarFuel and leaves TotalFuel alone. The routine takes one percent per interval
 * while alowdelay is set, so tests set that flag and then advance whole intervals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hud/CoinFormat.h"
#include "state/SavedKeys.h"
#include "support/ManagerScene.h"

namespace {

class FuelTankTest : public ::testing::Test {
 protected:
  // One interval of the consumption routine at the initial 1 s, as frames of 0.25 s.
  void Interval() { scene.Frames(4); }

  // A level that is being driven: the routine runs and the car is outside the bay.
  Gamemanager& Driving(int32_t storedFuel) {
    // Has to come before the start, because that is when the manager reads the stored level.
    keys::CarFuel.Set(storedFuel);
    Gamemanager& m = scene.Started(/*mainMenu=*/false);
    m.StartRoutine(m.FuelValue());
    // With the flag off the routine keeps running but burns nothing.
    m.fuelSystem.alowdelay = true;
    return m;
  }

  ManagerScene scene;
};

TEST_F(FuelTankTest, ALevelShowsTheStoredTankTheRefillButtonsAndTheCoinsFromItsFirstFrame) {
  struct Stored {
    int32_t fuel, cans;
    bool plusFuel, useCan;
  };
  // Below half, a tank without cans offers the buy button and one with cans offers the can button;
  // at 80 neither shows.
  for (const Stored& s :
       {Stored{40, 0, true, false}, Stored{40, 2, false, true}, Stored{80, 0, false, false}}) {
    SCOPED_TRACE(s.fuel);
    // A new scene for each row, created before the keys are set because it carries the store they
    // go to.
    ManagerScene level;
    keys::CarFuel.Set(s.fuel);
    keys::CanGasoline.Set(s.cans);
    keys::Coins.Set(120);
    level.Started(/*mainMenu=*/false);
    EXPECT_FLOAT_EQ(level.w.gauge->fillAmount(), static_cast<float>(s.fuel) / 100.0f);
    EXPECT_EQ(level.w.fuelText->text(), std::to_string(s.fuel) + "%");
    EXPECT_EQ(level.w.btnPlusFuel->activeSelf(), s.plusFuel);
    EXPECT_EQ(level.w.cangazFuelbtn->activeSelf(), s.useCan);
    EXPECT_EQ(level.w.coins->text(), FormatCoins(120));
  }
}

// One press of a fuel button: the state before it and the state expected after it.
struct Purchase {
  const char* name;
  // The amount picks the tank as well as the price: 150 stands for half, 250 for full, and other
  // values are ignored.
  int32_t money;
  int32_t storedFuel;
  int32_t coins;
  // What follows; `message` empty means the purchase does nothing at all.
  const char* message;
  // Compared just for rows that expect a message.
  Color color;
  int32_t fuelAfter;
  int32_t coinsAfter;
  float fill = 0.0f;
  // Null marks a row in which nothing is bought; fill is then not looked at either.
  const char* fuelText = nullptr;
};

// A purchase sets the level and does not add to it: at 30 % with 1000 coins, the half tank gives
// 50 % and leaves 850 coins.
TEST_F(FuelTankTest, PurchasesSetTheLevelOrAreRefusedWithTheirMessage) {
  const Purchase cases[] = {
      {"half tank at 30 % sets 50, not 80", 150, 30, 1000, "The fuel tank \n was filled", kGreen,
       50, 850, 0.5f, "50%"},
      {"half tank at 50 % is full", 150, 50, 1000, "The fuel tank is full", kBlue, 50, 1000},
      {"half tank at 80 % is full", 150, 80, 1000, "The fuel tank is full", kBlue, 80, 1000},
      {"full tank at 99 % still costs 250", 250, 99, 250, "The fuel tank \n was filled", kGreen,
       100, 0, 1.0f, "100%"},
      {"full tank at 100 % is full", 250, 100, 5000, "The fuel tank is full", kBlue, 100, 5000},
      {"exactly 150 coins", 150, 10, 150, "The fuel tank \n was filled", kGreen, 50, 0, 0.5f,
       "50%"},
      {"149 coins", 150, 10, 149, "There is not \n enough money", kRed, 10, 149},
      {"249 coins", 250, 10, 249, "There is not \n enough money", kRed, 10, 249},
      {"fullness is checked before money", 150, 60, 0, "The fuel tank is full", kBlue, 60, 0},
      {"negative level replaced by 50", 150, -37, 150, "The fuel tank \n was filled", kGreen, 50, 0,
       0.5f, "50%"},
      {"negative level replaced by 100", 250, -120, 300, "The fuel tank \n was filled", kGreen, 100,
       50, 1.0f, "100%"},
      {"200 is not a price", 200, 10, 1000, "", {}, 10, 1000},
      {"0 is not a price", 0, 10, 1000, "", {}, 10, 1000},
      {"-150 is not a price", -150, 10, 1000, "", {}, 10, 1000},
  };
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  ManagerWidgets& w = scene.w;
  // 42 occurs in no row as a stored or expected level, so a purchase that touched the working
  // level would show.
  m.fuelSystem.TotalFuel = 42;
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.name);
    keys::CarFuel.Set(c.storedFuel);
    keys::Coins.Set(c.coins);
    w.bannerText->setText("");
    w.bannerBackground->color = kWhite;
    // One level serves all rows, so the widgets are reset to values that a purchase would replace.
    // That way a refusal can be told from a purchase that wrote the same thing again.
    w.coins->setText(kUntouched);
    w.panelCash->setText(kUntouched);
    w.fuelText->setText(kUntouched);
    w.fuelText->color = kRed;
    w.fuelText->fontSize = 16;
    w.gauge->setFillAmount(0.25f);
    // Writes out the keys set just above, so that they are not counted as a flush caused by the
    // purchase.
    scene.store.prefs.Flush();
    scene.store.prefs.WaitForWriter();
    const uint64_t flushes = scene.store.prefs.CompletedFlushes();

    m.fillfueltankbtn(c.money);

    EXPECT_EQ(keys::CarFuel.Get(), c.fuelAfter);
    EXPECT_EQ(keys::Coins.Get(), c.coinsAfter);
    EXPECT_EQ(m.fuelSystem.TotalFuel, 42);  // the working level is copied in by the fuel shop
    EXPECT_EQ(w.bannerText->text(), c.message);
    const bool bought = c.fuelText != nullptr;
    if (*c.message != '\0') {
      EXPECT_EQ(w.bannerBackground->color, c.color);
    }
    scene.store.prefs.EndFrame();
    scene.store.prefs.WaitForWriter();
    // A bought level is on disk with its price when the frame ends; a refusal writes nothing.
    EXPECT_EQ(scene.store.prefs.CompletedFlushes(), flushes + (bought ? 1 : 0));
    if (bought) {
      EXPECT_EQ(w.coins->text(), FormatCoins(c.coinsAfter));
      EXPECT_EQ(w.panelCash->text(), FormatCoins(c.coinsAfter));
      EXPECT_FLOAT_EQ(w.gauge->fillAmount(), c.fill);
      EXPECT_EQ(w.fuelText->text(), c.fuelText);
      EXPECT_EQ(w.fuelText->color, kWhite);
      EXPECT_EQ(w.fuelText->fontSize, 27);
    } else {
      EXPECT_EQ(w.coins->text(), kUntouched);
      EXPECT_EQ(w.panelCash->text(), kUntouched);
      EXPECT_FLOAT_EQ(w.gauge->fillAmount(), 0.25f);
      EXPECT_EQ(w.fuelText->text(), kUntouched);
      EXPECT_EQ(w.fuelText->fontSize, 16);
    }
  }
}

TEST_F(FuelTankTest, RefreshingTheLabelsShowsCansAndCoins) {
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  EXPECT_EQ(scene.w.panelCash->text(), FormatCoins(0));
  keys::Coins.Set(730);  // behind the wallet's back, as a daily reward of another key would
  keys::CanGasoline.Set(4);
  m.refreshdataUI();
  EXPECT_EQ(scene.w.cansText->text(), "4");
  EXPECT_EQ(scene.w.panelCash->text(), FormatCoins(730));
  EXPECT_EQ(scene.w.coins->text(), FormatCoins(730));
}

TEST_F(FuelTankTest, TheFirstPercentBurnsOneIntervalAfterTheLevelStarts) {
  Gamemanager& m = Driving(100);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  scene.Frames(3);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  // Three frames make 0.75 s; the fourth completes the wait of 1 s.
  scene.Frames(1);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 99);
  EXPECT_EQ(scene.w.fuelText->text(), "99%");
  EXPECT_FLOAT_EQ(scene.w.gauge->fillAmount(), 0.99f);
  EXPECT_EQ(keys::CarFuel.Get(), 100);  // the routine never writes the store
}

TEST_F(FuelTankTest, AFullTankHoldsTheCarOnTheHundredAndFirstTickAndWarnsOncePerRunningOut) {
  Gamemanager& m = Driving(100);
  ManagerWidgets& w = scene.w;
  // Tick 1 takes the level from 100 to 99 and tick 100 takes it from 1 to 0.
  for (int tick = 1; tick <= 100; ++tick) {
    m.fuelSystem.alowdelay = true;  // the car is outside the bay in every frame
    Interval();
  }
  EXPECT_EQ(m.fuelSystem.TotalFuel, 0);
  EXPECT_EQ(w.fuelText->text(), "0%");
  EXPECT_EQ(w.brake->holds, 0);  // still drives at 0 %
  EXPECT_EQ(w.bannerText->text(), "");
  EXPECT_TRUE(m.fuelSystem.alowdelay);

  // Tick 101 is the first to go below 0, and that is what holds the car and gives the warning.
  Interval();
  EXPECT_EQ(m.fuelSystem.TotalFuel, -1);
  EXPECT_EQ(w.brake->holds, 1);
  EXPECT_TRUE(w.brake->handBrake);
  EXPECT_FALSE(w.brake->isnofuel);
  EXPECT_EQ(w.bannerText->text(), "The fuel tank \n is empty");
  EXPECT_EQ(w.bannerBackground->color, kRed);
  // The empty tick switches consumption off itself, which is why the loop below sets the flag
  // again before each interval.
  EXPECT_FALSE(m.fuelSystem.alowdelay);
  // False means that the warning has been given and is not armed.
  EXPECT_FALSE(m.startanim);
  EXPECT_EQ(w.fuelText->text(), "The fuel tank is empty");
  EXPECT_EQ(w.fuelText->color, kRed);
  EXPECT_EQ(w.fuelText->fontSize, 19);
  EXPECT_FLOAT_EQ(w.gauge->fillAmount(), 0.0f);

  // The level keeps switching consumption back on: the level sinks further, no new warning.
  w.bannerText->setText("");
  for (int tick = 0; tick < 5; ++tick) {
    m.fuelSystem.alowdelay = true;
    Interval();
  }
  EXPECT_EQ(m.fuelSystem.TotalFuel, -6);
  // One hold from the first empty tick and five from the loop: the brake is applied again on each
  // tick below 0, the warning is not.
  EXPECT_EQ(w.brake->holds, 6);
  EXPECT_EQ(w.bannerText->text(), "");
  EXPECT_EQ(keys::CarFuel.Get(), 100);

  // Refilled to 1 %: a tick at 0 re-arms the warning for the next running-out.
  m.fuelSystem.TotalFuel = 1;
  m.fuelSystem.alowdelay = true;
  Interval();
  EXPECT_TRUE(m.startanim);
  EXPECT_EQ(w.bannerText->text(), "");
  // The flag needs no setting here, since a tick that ends at 0 leaves consumption on.
  Interval();
  EXPECT_EQ(m.fuelSystem.TotalFuel, -1);
  EXPECT_EQ(w.bannerText->text(), "The fuel tank \n is empty");
}

TEST_F(FuelTankTest, TimeParkedOrPausedCostsNothing) {
  Gamemanager& m = Driving(100);
  // Half of the interval has passed when time stops. The 40 frames at scale 0 add nothing, so two
  // more frames are needed to reach 1 s.
  scene.Frames(2);
  Time::setTimeScale(0.0f);  // pause menu or fuel shop
  scene.Frames(40);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  Time::setTimeScale(1.0f);
  scene.Frames(1);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  scene.Frames(1);  // the wait resumes where it stood
  EXPECT_EQ(m.fuelSystem.TotalFuel, 99);

  // The routine goes on through five intervals, yet the level and its label stay as they were.
  m.fuelSystem.alowdelay = false;  // parked in the bay
  for (int i = 0; i < 5; ++i) Interval();
  EXPECT_EQ(m.fuelSystem.TotalFuel, 99);
  EXPECT_EQ(scene.w.fuelText->text(), "99%");
}

// A tick switches on the button that fits and leaves the other as it was; from half a tank upwards
// it switches both off. That is why the rows also give the state of both buttons before the tick.
TEST_F(FuelTankTest, RefillButtonsFollowTheLevelAndTheCans) {
  const struct {
    const char* name;
    int32_t levelBefore;
    int32_t cans;
    bool plusBefore, canBefore;
    bool plusAfter, canAfter;
  } cases[] = {
      {"below half, no can: buy button", 50, 0, false, false, true, false},
      {"below half, no can: can button keeps its state", 30, 0, false, true, true, true},
      {"below half with cans: can button", 50, 2, false, false, false, true},
      {"below half with cans: buy button keeps its state", 12, 1, true, false, true, true},
      {"half or more hides both", 80, 3, true, true, false, false},
      {"exactly 50 after the tick hides both", 51, 0, true, true, false, false},
  };
  Gamemanager& m = Driving(100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.fuelSystem.TotalFuel = c.levelBefore;
    m.fuelSystem.alowdelay = true;
    keys::CanGasoline.Set(c.cans);
    scene.w.btnPlusFuel->SetActive(c.plusBefore);
    scene.w.cangazFuelbtn->SetActive(c.canBefore);
    Interval();
    // The buttons go by the level after the burn: 50 becomes 49 and counts as below half, while 51
    // becomes 50 and does not.
    EXPECT_EQ(m.fuelSystem.TotalFuel, c.levelBefore - 1);
    EXPECT_EQ(scene.w.btnPlusFuel->activeSelf(), c.plusAfter);
    EXPECT_EQ(scene.w.cangazFuelbtn->activeSelf(), c.canAfter);
  }
}

// A stored 0 does not hold the car by itself. The first tick, on the fourth frame, takes the level
// to -1 and applies the brake.
TEST_F(FuelTankTest, ALevelStartedWithAnEmptyTankMovesUntilTheFirstTick) {
  Gamemanager& m = Driving(0);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 0);
  scene.Frames(3);
  EXPECT_EQ(scene.w.brake->holds, 0);
  scene.Frames(1);
  EXPECT_EQ(m.fuelSystem.TotalFuel, -1);
  EXPECT_EQ(scene.w.brake->holds, 1);
  EXPECT_EQ(scene.w.bannerText->text(), "The fuel tank \n is empty");
}

TEST_F(FuelTankTest, AnEmptyTankInTheGarageHoldsNothing) {
  // Without stored consent the garage would refill the tank to 100 at start, and the empty case
  // would not be reached.
  keys::firstgdpr.Set(4);
  keys::CarFuel.Set(0);
  Gamemanager& m = scene.Started(/*mainMenu=*/true);
  m.StartRoutine(m.FuelValue());
  m.fuelSystem.alowdelay = true;
  Interval();
  EXPECT_EQ(m.fuelSystem.TotalFuel, -1);
  // The warning is the same as in a level, but the brake is left alone in the garage.
  EXPECT_EQ(scene.w.brake->holds, 0);
  EXPECT_EQ(scene.w.bannerText->text(), "The fuel tank \n is empty");
}

TEST_F(FuelTankTest, TheRoutineEndsWithTheComponentThatStartedIt) {
  keys::CarFuel.Set(80);
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  // The level's own component runs it, as the parking manager does.
  m.fuelSystem.alowdelay = true;
  // The manager supplies the routine, but its life is bound to the component that starts it, here
  // the brake.
  scene.w.brake->StartRoutine(m.FuelValue());
  Interval();
  EXPECT_EQ(m.fuelSystem.TotalFuel, 79);
  scene.engine.Destroy(scene.w.input);
  scene.Frames(1);
  for (int i = 0; i < 3; ++i) {
    m.fuelSystem.alowdelay = true;
    Interval();
  }
  // The manager is still there and the flag was set before each interval, so the level stands
  // still because the routine ended with its owner.
  EXPECT_EQ(m.fuelSystem.TotalFuel, 79);
}

// At start a stored 0 already reads as empty, whereas a tick that burns down to 0 shows 0%. A
// negative level is kept as it is in TotalFuel, while the gauge stops at 0.
TEST(FuelGauge, TheGarageShowsTheStoredLevelAtStart) {
  const struct {
    int32_t stored;
    float fill;
    const char* text;
    // Rows with fuel left take color and size from a default Text, so they expect a label whose
    // style was not changed.
    Color color;
    int32_t fontSize;
  } cases[] = {
      {73, 0.73f, "73%", Text().color, Text().fontSize},
      {100, 1.0f, "100%", Text().color, Text().fontSize},
      {1, 0.01f, "1%", Text().color, Text().fontSize},
      {0, 0.0f, "The fuel tank is empty", kRed, type_scale::kCaption},
      {-45, 0.0f, "The fuel tank is empty", kRed, type_scale::kCaption},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ManagerScene scene;
    keys::firstgdpr.Set(4);  // consent given: the garage keeps the stored level
    keys::CarFuel.Set(c.stored);
    keys::CanGasoline.Set(3);
    keys::Coins.Set(1200);
    Gamemanager& m = scene.Started(/*mainMenu=*/true);
    EXPECT_EQ(m.fuelSystem.TotalFuel, c.stored);
    EXPECT_FLOAT_EQ(scene.w.gauge->fillAmount(), c.fill);
    EXPECT_EQ(scene.w.fuelText->text(), c.text);
    EXPECT_EQ(scene.w.fuelText->color, c.color);
    EXPECT_EQ(scene.w.fuelText->fontSize, c.fontSize);
    EXPECT_EQ(scene.w.cansText->text(), "3");
    EXPECT_EQ(scene.w.panelCash->text(), FormatCoins(1200));
  }
}

}  // namespace
