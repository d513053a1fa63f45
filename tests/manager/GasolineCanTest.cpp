/*
 * Exercises buying gasoline cans and using them, from the main menu and while driving, through the
 * manager of a scene built for the test. The menu tests run tables of cases against one started
 * manager: each case stores its own starting values, puts marks on the widgets, makes one call,
 * then compares the saved keys, the banner and the labels. The driving tests also depend on time.
 * They start the consumption routine, step frames of a fixed length and check the live fuel level
 * apart from the saved one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hud/CoinFormat.h"
#include "state/SavedKeys.h"
#include "support/ManagerScene.h"

namespace {

class GasolineCanTest : public ::testing::Test {
 protected:
  // The marks differ from the values a successful call writes: font size 19 against 27, gauge 0.25
  // against 1.0. A widget left alone can therefore be told from one redrawn.
  void ResetWidgets() {
    ManagerWidgets& w = scene.w;
    w.bannerText->setText("");
    w.bannerBackground->color = kWhite;
    w.coins->setText(kUntouched);
    w.panelCash->setText(kUntouched);
    w.cansText->setText(kUntouched);
    w.fuelText->setText(kUntouched);
    w.fuelText->fontSize = 19;
    w.gauge->setFillAmount(0.25f);
  }

  ManagerScene scene;
};

// The table pins each price from both sides. 1249 coins are refused and 1250 leave 0, so five cans
// cost 1250; 3000 leave 750, so ten cost 2250, and 2249 is one coin short.
TEST_F(GasolineCanTest, PacksAreBoughtWithEnoughCoins) {
  const struct {
    const char* name;
    int32_t value;
    int32_t coins;
    const char* message;  // empty: the call does nothing
    Color color;
    int32_t coinsAfter;
    int32_t cansAfter;
  } cases[] = {
      {"5-pack with 1249", 5, 1249, "There is not \n enough money", kRed, 1249, 2},
      {"5-pack with 1250", 5, 1250, "A gasoline can \n was added", kGreen, 0, 7},
      {"10-pack with 2249", 10, 2249, "There is not \n enough money", kRed, 2249, 2},
      {"10-pack with 3000", 10, 3000, "A gasoline can \n was added", kGreen, 750, 12},
      {"7 is not sold", 7, 10000, "", {}, 10000, 2},
      {"0 is not sold", 0, 10000, "", {}, 10000, 2},
      {"-5 is not sold", -5, 10000, "", {}, 10000, 2},
  };
  Gamemanager& m = scene.Started(/*mainMenu=*/true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Coins and cans are stored afresh for each case, because the manager and its keys outlive the
    // case and an earlier purchase would otherwise carry over.
    keys::Coins.Set(c.coins);
    keys::CanGasoline.Set(2);
    ResetWidgets();
    m.cangazcharge(c.value);
    EXPECT_EQ(keys::Coins.Get(), c.coinsAfter);
    EXPECT_EQ(keys::CanGasoline.Get(), c.cansAfter);
    EXPECT_EQ(scene.w.bannerText->text(), c.message);
    // Rows that expect no message hold only a placeholder colour, so there is nothing to compare.
    if (*c.message != '\0') {
      EXPECT_EQ(scene.w.bannerBackground->color, c.color);
    }
    // Each case starts with 2 cans, so another final count means that a purchase went through.
    const bool bought = c.cansAfter != 2;
    // The garage's label in its money wording, the fuel panel's plain.
    EXPECT_EQ(scene.w.coins->text(), bought ? FormatCoins(c.coinsAfter) + " $" : kUntouched);
    EXPECT_EQ(scene.w.panelCash->text(), bought ? FormatCoins(c.coinsAfter) : kUntouched);
    EXPECT_EQ(scene.w.cansText->text(), bought ? std::to_string(c.cansAfter) : kUntouched);
  }
}

// The rows fix the order of the checks: at 100 with no cans the answer is the full tank, not the
// missing can. A fill sets the level instead of adding to it, so -40 becomes 100, not 60.
TEST_F(GasolineCanTest, ACanUsedFromAMenuFillsTheStoredTank) {
  const struct {
    const char* name;
    int32_t fuel;
    int32_t cans;
    const char* message;
    Color color;
    int32_t fuelAfter;
    int32_t cansAfter;
  } cases[] = {
      {"full tank keeps the can", 100, 3, "The fuel tank is full", kBlue, 100, 3},
      {"fuller than full keeps the can", 130, 3, "The fuel tank is full", kBlue, 130, 3},
      {"fullness before cans", 100, 0, "The fuel tank is full", kBlue, 100, 0},
      {"no can", 20, 0, "There is no \n can gasoline", kRed, 20, 0},
      {"no can, even a negative count", 20, -1, "There is no \n can gasoline", kRed, 20, -1},
      {"99 %", 99, 1, "The fuel tank \n was filled", kGreen, 100, 0},
      {"negative level", -40, 2, "The fuel tank \n was filled", kGreen, 100, 1},
  };
  Gamemanager& m = scene.Started(/*mainMenu=*/true);
  // 42 occurs in no row, so a menu call that touched the live level instead of the saved one would
  // be noticed.
  m.fuelSystem.TotalFuel = 42;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys::CarFuel.Set(c.fuel);
    keys::CanGasoline.Set(c.cans);
    ResetWidgets();
    // The values just stored are written out before the count is taken; otherwise their flush
    // could be mistaken for one caused by the call.
    scene.store.prefs.Flush();
    scene.store.prefs.WaitForWriter();
    const uint64_t flushes = scene.store.prefs.CompletedFlushes();
    m.cangasoline();
    EXPECT_EQ(keys::CarFuel.Get(), c.fuelAfter);
    EXPECT_EQ(keys::CanGasoline.Get(), c.cansAfter);
    EXPECT_EQ(scene.w.bannerText->text(), c.message);
    EXPECT_EQ(scene.w.bannerBackground->color, c.color);
    EXPECT_EQ(m.fuelSystem.TotalFuel, 42);
    const bool used = c.cansAfter != c.cans;
    scene.store.prefs.EndFrame();  // the can and the tank land together as the frame ends
    scene.store.prefs.WaitForWriter();
    EXPECT_EQ(scene.store.prefs.CompletedFlushes(), flushes + (used ? 1 : 0));
    if (used) {
      EXPECT_EQ(scene.w.cansText->text(), std::to_string(c.cansAfter));
      EXPECT_FLOAT_EQ(scene.w.gauge->fillAmount(), 1.0f);
      EXPECT_EQ(scene.w.fuelText->text(), "100%");
      EXPECT_EQ(scene.w.fuelText->color, kWhite);
      EXPECT_EQ(scene.w.fuelText->fontSize, 27);
    } else {
      EXPECT_EQ(scene.w.cansText->text(), kUntouched);
      EXPECT_EQ(scene.w.fuelText->text(), kUntouched);
      EXPECT_FLOAT_EQ(scene.w.gauge->fillAmount(), 0.25f);
    }
  }
}

class CanWhileDrivingTest : public GasolineCanTest {
 protected:
  // A power of two is exact in binary floating point, so 64 steps add up to exactly one second,
  // with no rounding to shift a tick by a frame.
  static constexpr double kStep = 1.0 / 64.0;

  // A level at 20 % with the consumption routine on its 1 s interval, just after a tick.
  Gamemanager& DrivingAt20(int32_t cans) {
    // Stored before the scene starts, and one above the target: the single tick within the 64
    // frames takes 21 down to 20.
    keys::CarFuel.Set(21);
    keys::CanGasoline.Set(cans);
    Gamemanager& m = scene.Started(/*mainMenu=*/false);
    m.StartRoutine(m.FuelValue());
    m.fuelSystem.alowdelay = true;
    scene.Frames(64, kStep);
    EXPECT_EQ(m.fuelSystem.TotalFuel, 20);
    return m;
  }
};

TEST_F(CanWhileDrivingTest, ACanFillsBothLevelsAndPausesConsumptionForAMoment) {
  Gamemanager& m = DrivingAt20(1);
  ManagerWidgets& w = scene.w;
  EXPECT_TRUE(w.cangazFuelbtn->activeSelf());  // below half with a can held
  w.fuelText->fontSize = 19;

  m.cangasbtnongame();
  EXPECT_FALSE(m.fuelSystem.alowdelay);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  EXPECT_EQ(keys::CarFuel.Get(), 100);
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
  EXPECT_EQ(w.bannerText->text(), "The fuel tank \n was filled");
  EXPECT_EQ(w.bannerBackground->color, kGreen);
  EXPECT_EQ(w.fuelText->color, kWhite);
  EXPECT_EQ(w.fuelText->fontSize, 27);
  EXPECT_EQ(w.fuelText->text(), "20%");  // redrawn by the next tick

  // Nineteen frames are too few and the twentieth ends the pause, which puts its length above
  // 0.297 s and at most 0.3125 s.
  scene.Frames(19, kStep);  // 0.297 s
  EXPECT_FALSE(m.fuelSystem.alowdelay);
  scene.Frames(1, kStep);  // 0.3125 s
  EXPECT_TRUE(m.fuelSystem.alowdelay);
  EXPECT_TRUE(w.cangazFuelbtn->activeSelf());  // stays until a tick finds 50 or more

  // 19 + 1 + 44 makes 64 frames since the last tick, so the pause neither delays the tick nor
  // restarts its interval.
  scene.Frames(44, kStep);  // the next tick, one interval after the previous one
  EXPECT_EQ(m.fuelSystem.TotalFuel, 99);
  EXPECT_EQ(w.fuelText->text(), "99%");
  EXPECT_FALSE(w.cangazFuelbtn->activeSelf());
  // The tick lowers only the live level; the saved one keeps the 100 written by the can.
  EXPECT_EQ(keys::CarFuel.Get(), 100);
}

TEST_F(CanWhileDrivingTest, ASecondPressWithTheLastCanUsedIsRefused) {
  Gamemanager& m = DrivingAt20(1);
  m.fuelSystem.alowdelay = false;  // parked: the ticks do nothing and the button stays
  m.cangasbtnongame();
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
  // Half a second outlasts the pause of the first press but stops short of the next tick.
  scene.Frames(32, kStep);
  EXPECT_TRUE(scene.w.cangazFuelbtn->activeSelf());

  // The end of that pause has turned the switch on again, so it has to be turned off once more for
  // the last check to mean anything.
  m.fuelSystem.alowdelay = false;
  // Both levels move away from the 100 left by the first can; a refused press that filled the tank
  // anyway would show.
  keys::CarFuel.Set(70);
  m.fuelSystem.TotalFuel = 70;
  m.cangasbtnongame();
  EXPECT_EQ(scene.w.bannerText->text(), "There is no \n can gasoline");
  EXPECT_EQ(scene.w.bannerBackground->color, kRed);
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
  EXPECT_EQ(keys::CarFuel.Get(), 70);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 70);
  scene.Frames(32, kStep);
  EXPECT_FALSE(m.fuelSystem.alowdelay);  // a refused press leaves the switch alone
}

TEST_F(CanWhileDrivingTest, EachPressUsesAnotherCanWhateverTheLevel) {
  Gamemanager& m = DrivingAt20(2);
  m.cangasbtnongame();
  m.cangasbtnongame();  // at 100 %: no fullness check while driving
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
  EXPECT_EQ(m.fuelSystem.TotalFuel, 100);
  // With the count at 0 a third press must not take it to -1.
  m.cangasbtnongame();
  EXPECT_EQ(keys::CanGasoline.Get(), 0);
}

}  // namespace
