#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "garage/CarCatalogue.h"
#include "hud/CoinFormat.h"
#include "manager/Gamemanager.h"
#include "platform/app/Locale.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardsService.h"
#include "rewards/SetClock.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/LevelScene.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped scenes on a real store, where the player earns and spends coins.
class WalletTest : public ::testing::Test, public ScenePlay {
 protected:
  TemporaryStore store;
  LogLines log;
  SetClock clock;  // outlives the engine, whose subsystems read it until they go
  Engine engine{PARKING_ASSETS_DIR};

  WalletTest() : ScenePlay(engine) {}

  void SetUp() override {
    DailyRewardsService::Get().setClock(&clock);
    LocalNotifications& notifications = LocalNotifications::Get();
    notifications.setClock(&clock);
    LocalNotifications::Settings settings;
    settings.handOverAtQuit = false;  // never touch the machine's service manager
    settings.busAddress = "unix:path=/nonexistent";
    notifications.setSettings(settings);
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
  }
  void Open(const char* scene, int32_t coins) {
    keys::Coins.Set(coins);
    keys::CarFuel.Set(10);
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.Tick(kFrame);
  }
  void Seconds(double seconds) {
    for (int i = 0; i < seconds / kFrame; ++i) engine.Tick(kFrame);
  }
  // Every coin label on screen reads the wallet, in its own wording.
  void ExpectEveryLabelShowsTheWallet() const {
    const std::vector<Wallet::Reading> shown = Wallet::Get().ShownLabels();
    EXPECT_FALSE(shown.empty());
    for (const Wallet::Reading& label : shown) {
      EXPECT_EQ(label.shows, label.expected) << label.label->sceneObject().name();
    }
  }
  // The store's file as a new run of the game would read it.
  int32_t OnDisk(std::string_view key) {
    store.prefs.WaitForWriter();
    Prefs reopened(store.prefs.file().parent_path());
    return reopened.GetInt(key);
  }
};

std::string TopBar(int32_t coins) {
  return locale::Grouped(coins) + " $";
}

// What the player does in the garage, and what it does to the balance.
struct GarageChange {
  const char* name;
  int32_t coins;
  std::function<void(WalletTest&)> act;
  int32_t after;
};

TEST_F(WalletTest, TheGaragesTopBarAndShopsFollowEveryChangeInItsFrame) {
  Open("Garage", 0);
  // The house advert layer has a video after its load delay.
  ASSERT_TRUE(FramesUntil(engine, [] { return Gamemanager::Instance->isrewardedvidaviable(); }));
  Click("Menu/Sidebar/FreeCoinsButton");
  Click("Menu/FreeCoinsOffer/Card/Watch");
  Seconds(5.5);  // the whole video
  EXPECT_EQ(keys::Coins.Get(), 50);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(50));
  ExpectEveryLabelShowsTheWallet();

  Click("Menu/Sidebar/DailyRewardButton");
  Click("Menu/DailyReward/Card/Claim");
  EXPECT_EQ(keys::Coins.Get(), 150);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(150));

  Click("Menu/Sidebar/ColoursButton");
  EXPECT_EQ(TextOf("Menu/Colours/Card/Coins"), locale::Grouped(150));  // led by its coin icon
  ExpectEveryLabelShowsTheWallet();

  Click("Menu/Fuel/Card/HalfTank");
  EXPECT_EQ(keys::Coins.Get(), 0);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(0));
  EXPECT_EQ(TextOf("Menu/Fuel/Card/Coins"), locale::Grouped(0));
  EXPECT_EQ(TextOf("Menu/Colours/Card/Coins"), locale::Grouped(0));

  // The garage's manager sells can packs too, though its fuel panel has no button for them.
  Wallet::Get().Earn(1300);
  Gamemanager::Instance->cangazcharge(5);
  EXPECT_EQ(keys::Coins.Get(), 50);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(50));
  ExpectEveryLabelShowsTheWallet();
}

TEST_F(WalletTest, TheColourShopAndTheTopBarNeverDisagree) {
  Open("Garage", 1600);
  Click("Menu/Sidebar/ColoursButton");
  Click("Menu/Colours/Card/Colour1");
  Click("Menu/BuyColour/Card/Buy");
  EXPECT_EQ(keys::Coins.Get(), 100);
  EXPECT_EQ(TextOf("Menu/Colours/Card/Coins"), locale::Grouped(100));
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(100));
  // Refused: the shop's own answer, nothing taken.
  Click("Menu/Colours/Card/Colour2");
  Click("Menu/BuyColour/Card/Buy");
  EXPECT_TRUE(SceneAt(engine, "Menu/NotEnoughMoney").activeInHierarchy());
  EXPECT_EQ(keys::Coins.Get(), 100);
  EXPECT_EQ(keys::carisBought.Get(2), 0);
  ExpectEveryLabelShowsTheWallet();
}

TEST_F(WalletTest, ABalanceTheSaveHoldsAnewIsShownByTheNextFrame) {
  Open("Garage", 300);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(300));
  // As when the save is read again after it could not be, or wiped.
  keys::Coins.Set(4321);
  engine.Tick(kFrame);
  EXPECT_EQ(TextOf("Menu/TopBar/Money"), TopBar(4321));
  ExpectEveryLabelShowsTheWallet();
}

TEST(WalletFinishTest, TheHudsCoinLabelUnderTheFinishScreenShowsTheAward) {
  LevelScene level;
  keys::Coins.Set(1000);
  level.SetBay(true);
  level.Run(6.0);
  ASSERT_TRUE(level.finishMenu->activeInHierarchy());
  const int32_t coins = keys::Coins.Get();
  ASSERT_GT(coins, 1000);
  EXPECT_EQ(SceneGet<Text>(level.engine, "Hud/Coins").text(), locale::Grouped(coins));
  for (const Wallet::Reading& label : Wallet::Get().ShownLabels()) {
    EXPECT_EQ(label.shows, label.expected) << label.label->sceneObject().name();
  }
}

TEST_F(WalletTest, TheFailureScreensLineShowsAVideosCoins) {
  Open("Game", 20);
  Gamemanager& manager = *Gamemanager::Instance;
  ASSERT_TRUE(FramesUntil(engine, [&] { return manager.isrewardedvidaviable(); }));
  SceneAt(engine, "Hud/FailedMenu").SetActive(true);
  Click("Hud/FailedMenu/FreeCoins");
  Seconds(5.5);
  EXPECT_EQ(keys::Coins.Get(), 120);
  EXPECT_EQ(TextOf("Hud/FailedMenu/Money"), "Total Scores is : 120");
  EXPECT_EQ(TextOf("Hud/Coins"), locale::Grouped(120));
  ExpectEveryLabelShowsTheWallet();
}

// Every operation that spends coins, where the player reaches it: the price is taken, the goods
// are given, every coin label shows the new balance at once, and both reach the disk in the one
// transaction written when the frame ends.
struct Purchase {
  const char* name;
  const char* scene;
  std::vector<const char*> clicks;  // the last one buys
  int32_t price;
  const char* goods;  // the key the purchase writes; none for what lasts one attempt
  int32_t value;
};

TEST_F(WalletTest, EveryPurchaseLandsWithItsPriceAtTheEndOfItsFrame) {
  const Purchase purchases[] = {
      {"half tank in the garage", "Garage", {"Menu/Fuel/Card/HalfTank"}, 150, "CarFuel", 50},
      {"full tank in the garage", "Garage", {"Menu/Fuel/Card/FullTank"}, 250, "CarFuel", 100},
      {"colour",
       "Garage",
       {"Menu/Sidebar/ColoursButton", "Menu/Colours/Card/Colour3", "Menu/BuyColour/Card/Buy"},
       1500,
       "carisBought3",
       1},
      {"car",
       "Garage",
       {"Menu/CarBar/Next", "Menu/CarBar/Action", "Menu/BuyCar/Card/Buy"},
       car_catalogue::Car(1).price,
       "Car1",
       3},
      {"part",
       "Garage",
       {"Menu/CarBar/Parts", "Menu/Parts/Card/Ring1", "Menu/BuyPart/Card/Buy"},
       car_catalogue::Part(PartKind::Ring, 1).price,
       "0Ring1",
       3},
      {"upgrade",
       "Garage",
       {"Menu/CarBar/Upgrades", "Menu/Upgrades/Card/Brakes", "Menu/BuyUpgrade/Card/Buy"},
       car_catalogue::UpgradePrice(UpgradeKind::Brakes, 0),
       "UpgradeBrakes0",
       1},
      {"half tank in a level", "Game", {"Controls/FuelShop/HalfTank"}, 150, "CarFuel", 50},
      {"full tank in a level", "Game", {"Controls/FuelShop/FullTank"}, 250, "CarFuel", 100},
      {"5 cans", "Game", {"Controls/FuelShop/Cans5"}, 1250, "CanGasoline", 5},
      {"10 cans", "Game", {"Controls/FuelShop/Cans10"}, 2250, "CanGasoline", 10},
      {"Show me", "Game", {"Controls/PauseScreen/ShowMe"}, 100, nullptr, 0},
  };
  constexpr int32_t kStart = 20000;
  for (const Purchase& p : purchases) {
    SCOPED_TRACE(p.name);
    Open(p.scene, kStart);
    engine.Tick(kFrame);
    store.prefs.Flush();
    store.prefs.WaitForWriter();
    for (const char* click : p.clicks) Click(click);
    const int32_t price = kStart - keys::Coins.Get();
    EXPECT_EQ(price, p.price);
    ExpectEveryLabelShowsTheWallet();
    if (p.goods) {
      EXPECT_EQ(store.prefs.GetInt(p.goods), p.value);
    }

    engine.Tick(kFrame);
    EXPECT_EQ(OnDisk("Coins"), kStart - price);
    if (p.goods) {
      EXPECT_EQ(OnDisk(p.goods), p.value);
    }
    store.prefs.DeleteAll();
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
  }
}

// A purchase in a level's fuel shop that would take more than half the balance asks first;
// cheaper ones, and ones the shop refuses anyway, do not.
TEST_F(WalletTest, ALevelsFuelShopAsksBeforeSpendingMoreThanHalfTheCoins) {
  const struct {
    const char* name;
    const char* button;
    int32_t coins;
    bool asks;
    int32_t spent;
    const char* goods;
    int32_t value;  // the goods afterwards
  } cases[] = {
      {"full tank, 400 coins", "Controls/FuelShop/FullTank", 400, true, 250, "CarFuel", 100},
      {"half tank, 200 coins", "Controls/FuelShop/HalfTank", 200, true, 150, "CarFuel", 50},
      {"5 cans, 2,000 coins", "Controls/FuelShop/Cans5", 2000, true, 1250, "CanGasoline", 5},
      {"full tank, 500 coins", "Controls/FuelShop/FullTank", 500, false, 250, "CarFuel", 100},
      {"half tank, 100 coins", "Controls/FuelShop/HalfTank", 100, false, 0, "CarFuel", 10},
  };
  const std::string panel = "Controls/FuelConfirm";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open("Game", c.coins);
    Click("Controls/PauseScreen/Fuel");
    engine.Tick(kFrame);
    Click(c.button);
    engine.Tick(kFrame);
    const bool asked = SceneAt(engine, panel).activeInHierarchy();
    EXPECT_EQ(asked, c.asks);
    if (asked) {
      EXPECT_EQ(TextOf(panel + "/Card/Question"),
                "Spend " + FormatCoins(c.spent) + " of your " + FormatCoins(c.coins) + "?");
      EXPECT_EQ(keys::Coins.Get(), c.coins);
      Input& input = engine.GetOrAddSubsystem<Input>();
      input.Tap(KeyCode::Escape);  // back: nothing bought, the shop stays
      engine.Tick(kFrame);
      EXPECT_FALSE(SceneAt(engine, panel).activeInHierarchy());
      EXPECT_TRUE(SceneAt(engine, "Controls/FuelShop").activeInHierarchy());
      EXPECT_EQ(keys::Coins.Get(), c.coins);
      Click(c.button);
      engine.Tick(kFrame);
      Click(panel + "/Card/Buy");
      EXPECT_FALSE(SceneAt(engine, panel).activeInHierarchy());
    }
    EXPECT_EQ(keys::Coins.Get(), c.coins - c.spent);
    EXPECT_EQ(store.prefs.GetInt(c.goods), c.value);
    ExpectEveryLabelShowsTheWallet();
    store.prefs.DeleteAll();
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
  }
}

}  // namespace
