#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hud/CoinFormat.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LocalHttpServer.h"
#include "support/ManagerScene.h"
#include "support/RemoteBase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// Adverts that load at once and can be closed at once, so that each level end can find one.
void QuickAds(ManagerScene& scene) {
  AdSdk::Settings settings;
  settings.loadDelaySeconds = 0.0;
  settings.interstitialClosableAfter = 0.0;
  scene.ads().setSettings(settings);
}

// One level end with an interstitial ready; true when it was shown.
bool LevelEnd(ManagerScene& scene, Gamemanager& m) {
  AdSdk& ads = scene.ads();
  ads.LoadInterstitial();
  scene.Frames(1);
  EXPECT_TRUE(ads.IsInterstitialReady());
  m.showinterstitial();
  const bool shown = ads.interstitialShowing();
  scene.Frames(1);  // nobody taps close headless: it closes itself
  return shown;
}

class AdPlacementTest : public ::testing::Test {
 protected:
  ManagerScene scene;
};

TEST(InterstitialPacing, ShowsOnEveryNthChanceOfTheStoredThreshold) {
  const struct {
    const char* name;
    std::optional<int32_t> threshold;
    std::vector<bool> shown;
    bool warns;  // a threshold outside the data model is logged and read as 1
  } cases[] = {
      {"absent: every chance", std::nullopt, {true, true, true}, false},
      {"1: every chance", 1, {true, true, true}, false},
      {"3: the third and sixth", 3, {false, false, true, false, false, true}, false},
      {"2", 2, {false, true, false, true}, false},
      {"0", 0, {true, true}, true},
      {"-4", -4, {true, true}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerScene level;
    if (c.threshold) keys::countshowinterstitial.Set(*c.threshold);
    QuickAds(level);
    Gamemanager& m = level.Started(/*mainMenu=*/false);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "chance " << i + 1);
      level.ads().LoadInterstitial();
      level.Frames(1);
      ASSERT_TRUE(level.ads().IsInterstitialReady());
      LogLines log;
      m.showinterstitial();
      EXPECT_EQ(level.ads().interstitialShowing(), c.shown[i]);
      EXPECT_EQ(keys::countads.Get(), static_cast<int32_t>(i + 1));
      // Only an odd stored value is worth a line; the count itself is no news to a player.
      ASSERT_EQ(log.lines.size(), c.warns ? 1u : 0u);
      if (c.warns) {
        EXPECT_THAT(log.lines.front(), StartsWith("countshowinterstitial "));
      }
      level.Frames(1);
    }
  }
}

TEST_F(AdPlacementTest, AChanceWithoutAReadyInterstitialIsOnlyLogged) {
  AdSdk::Settings settings;
  settings.fill = 0.0;
  scene.ads().setSettings(settings);
  keys::countads.Set(2);
  keys::countshowinterstitial.Set(3);
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  scene.Seconds(2.0);
  LogLines log;
  m.showinterstitial();
  EXPECT_THAT(log.lines, ElementsAre("Interstitial is not ready yet"));
  EXPECT_FALSE(m.isinterstitialaviable());
  log.lines.clear();
  m.showinterstitial();  // not a multiple: nothing asked of the ads
  EXPECT_THAT(log.lines, ElementsAre());
  EXPECT_EQ(keys::countads.Get(), 4);
}

TEST_F(AdPlacementTest, TheCountGoesOnAcrossLevelsAndRestartsInTheGarage) {
  QuickAds(scene);
  keys::countshowinterstitial.Set(3);
  keys::countads.Set(2);
  Gamemanager& level = scene.Started(/*mainMenu=*/false);
  EXPECT_EQ(keys::countads.Get(), 2);   // a level does not reset it
  EXPECT_TRUE(LevelEnd(scene, level));  // the third since the garage
  scene.engine.Destroy(scene.w.root);
  scene.Frames(1);
  keys::firstgdpr.Set(4);
  Gamemanager& garage = scene.Started(/*mainMenu=*/true);
  EXPECT_EQ(keys::countads.Get(), 0);
  EXPECT_FALSE(LevelEnd(scene, garage));
  EXPECT_FALSE(LevelEnd(scene, garage));
  EXPECT_TRUE(LevelEnd(scene, garage));
}

TEST_F(AdPlacementTest, ALevelShowsABannerAfterTheLoadDelayAndTakesItAlong) {
  keys::countads.Set(5);
  keys::CarFuel.Set(37);  // consent not given: only the garage refills
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  AdSdk& ads = scene.ads();
  EXPECT_EQ(keys::countads.Get(), 5);
  EXPECT_EQ(keys::CarFuel.Get(), 37);
  EXPECT_FALSE(scene.w.gdprpanel->activeSelf());
  EXPECT_FALSE(ads.bannerLoaded());
  scene.Seconds(1.25);
  EXPECT_FALSE(ads.bannerLoaded());
  scene.Seconds(0.25);  // 1.5 s of real time since start
  EXPECT_TRUE(ads.bannerShowing());
  EXPECT_TRUE(m.isinterstitialaviable());  // requested at start

  m.hidebaner();
  EXPECT_FALSE(ads.bannerShowing());
  m.showbaner();
  EXPECT_TRUE(ads.bannerShowing());

  // The reward handler goes with the manager too: a later reward credits nothing.
  keys::Coins.Set(10);
  m.rewardcach = 50;
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo();
  scene.engine.Destroy(scene.w.root);
  scene.Frames(1);
  EXPECT_FALSE(ads.bannerLoaded());
  scene.Seconds(6.0);
  EXPECT_EQ(keys::Coins.Get(), 10);
}

TEST_F(AdPlacementTest, EveryGarageStartBeforeConsentShowsThePanelAndRefills) {
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    keys::CarFuel.Set(-12);
    keys::countads.Set(4);
    scene.store.prefs.WaitForWriter();
    const uint64_t flushes = scene.store.prefs.CompletedFlushes();
    scene.Build(/*mainMenu=*/true);
    scene.Open();
    EXPECT_TRUE(scene.w.gdprpanel->activeSelf());
    EXPECT_EQ(keys::CarFuel.Get(), 100);
    EXPECT_EQ(keys::countads.Get(), 0);
    scene.store.prefs.EndFrame();  // the refilled tank goes to disk as its frame ends
    scene.store.prefs.WaitForWriter();
    EXPECT_GT(scene.store.prefs.CompletedFlushes(), flushes);
    scene.Seconds(2.0);
    EXPECT_FALSE(scene.ads().bannerLoaded());  // the garage has none
    scene.engine.Destroy(scene.w.root);
    scene.Frames(1);
  }
  keys::firstgdpr.Set(4);
  keys::CarFuel.Set(-12);
  keys::countads.Set(4);
  scene.Started(/*mainMenu=*/true);
  EXPECT_FALSE(scene.w.gdprpanel->activeSelf());
  EXPECT_EQ(keys::CarFuel.Get(), -12);
  EXPECT_EQ(keys::countads.Get(), 0);
}

// Rewarded videos: what the player is told when none can be shown, and what a watched one pays.
class RewardedVideoTest : public ::testing::Test {
 protected:
  RewardedVideoTest() {
    server.routes().Get("/settings.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "http://127.0.0.1:1/p.png\nhttp://127.0.0.1:1/app\n1\nfalse\nfalse\nfalse\n1\n1",
          "text/plain");
    });
    server.Start();
    base.emplace(server.url("/"));
  }

  LocalHttpServer server;
  std::optional<RemoteBase> base;
};

TEST_F(RewardedVideoTest, WithoutAVideoThePlayerIsToldWhy) {
  const struct {
    const char* name;
    bool remoteFails;
    const char* message;
    std::vector<std::string> log;
  } cases[] = {
      {"remote text failed", true, "Please connect to \n the internet", {}},
      {"remote text read", false, "Ad not ready yet", {"Reward based video ad is not ready yet."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerScene level;
    AdSdk::Settings settings;
    settings.fill = 0.0;
    level.ads().setSettings(settings);
    // The garage: a level would also fetch the promotion picture, whose failure counts too.
    Gamemanager& m = level.Started(/*mainMenu=*/true,
                                   server.url(c.remoteFails ? "/absent.txt" : "/settings.txt"));
    ASSERT_TRUE(level.FramesUntil([&] { return m.requistWebtext.LoadingTxtIsDone; }));
    EXPECT_EQ(m.requistWebtext.errorYes, c.remoteFails);
    level.Seconds(2.0);
    EXPECT_FALSE(m.isrewardedvidaviable());
    for (void (Gamemanager::*button)() :
         {&Gamemanager::ShowRewardBasedVideo, &Gamemanager::showrewardforcach,
          &Gamemanager::GetFreeCoins}) {
      level.w.bannerText->setText("");
      LogLines log;
      (m.*button)();
      EXPECT_EQ(level.w.bannerText->text(), c.message);
      EXPECT_EQ(level.w.bannerBackground->color, Color::red());
      EXPECT_EQ(log.lines, c.log);
    }
  }
}

TEST_F(RewardedVideoTest, AWatchedVideoCreditsTheSceneAmount) {
  const struct {
    const char* name;
    bool mainMenu;
    std::string coinLabel;  // the scene's label, in the garage's money wording there
    const char* message;
  } cases[] = {
      {"garage", true, FormatCoins(160) + " $", ""},
      {"level", false, FormatCoins(160), "You got free money"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerScene s;
    keys::firstgdpr.Set(4);
    keys::Coins.Set(100);
    s.Build(c.mainMenu);
    s.manager().rewardcach = 60;
    s.Open();
    s.Frames(1);
    Gamemanager& m = s.manager();
    s.w.bannerText->setText("");
    s.Seconds(1.5);
    ASSERT_TRUE(m.isrewardedvidaviable());
    m.ShowRewardBasedVideo();
    EXPECT_TRUE(s.ads().rewardedVideoShowing());
    s.Seconds(4.75);
    EXPECT_EQ(keys::Coins.Get(), 100);  // nothing until the video has run to its end
    s.Seconds(0.25);
    EXPECT_EQ(keys::Coins.Get(), 160);
    EXPECT_EQ(s.w.coins->text(), c.coinLabel);
    EXPECT_EQ(s.w.panelCash->text(), FormatCoins(160));
    EXPECT_EQ(s.w.bannerText->text(), c.message);
    if (*c.message != '\0') {
      EXPECT_EQ(s.w.bannerBackground->color, Color::green());
    }

    s.Seconds(1.5);  // the next video has loaded
    m.GetFreeCoins();
    s.Seconds(5.0);
    EXPECT_EQ(keys::Coins.Get(), 220);  // the placement's own amount plays no part
  }
}

}  // namespace
