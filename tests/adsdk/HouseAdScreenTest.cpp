/*
 * Checks that the on-screen advert cards follow the state of the advert layer. The fixture puts a
 * HouseAdScreen on a scene object and initialises the layer; the tests then ask the layer for
 * adverts, tick the engine and look up the cards by path under that object.
 */
#include <gtest/gtest.h>

#include "platform/adsdk/HouseAdScreen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "support/TempDir.h"

namespace {

class HouseAdScreenTest : public ::testing::Test {
 protected:
  TempDir assets;
  Engine engine{assets.path()};
  AdSdk& ads = AdSdk::Get();
  SceneObject& screen = engine.CreateObject("HouseAds");
  HouseAdScreen& presenter = screen.AddComponent<HouseAdScreen>();

  HouseAdScreenTest() { ads.Init("key", {"rewardedvideo", "interstitial", "banner"}); }

  void Seconds(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) engine.Tick(0.1);
  }
  // Counts the parents too: a card's child is not shown while the card is hidden. The path must
  // exist, as the result of Find is used unchecked.
  bool Shown(std::string_view path) const { return screen.Find(path)->activeInHierarchy(); }
};

TEST_F(HouseAdScreenTest, TheInterstitialCardOffersCloseOnlyAfterThreeSeconds) {
  ads.LoadInterstitial();
  Seconds(2.0);
  ads.ShowInterstitial();
  engine.Tick(0.1);
  EXPECT_TRUE(Shown("Interstitial"));
  EXPECT_FALSE(Shown("Interstitial/Close"));
  // With the tick above this makes 3.1 s on screen.
  Seconds(3.0);
  ASSERT_TRUE(Shown("Interstitial/Close"));
  screen.Find("Interstitial/Close")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_FALSE(Shown("Interstitial"));
}

TEST_F(HouseAdScreenTest, BannerAndRewardedVideoAppearWhileTheLayerShowsThem) {
  ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  ads.DisplayBanner();
  Seconds(2.0);
  EXPECT_TRUE(Shown("Banner"));
  ads.DestroyBanner();
  EXPECT_FALSE(Shown("Banner"));

  // Needs no load call: the video became available during the two seconds spent on the banner.
  ads.ShowRewardedVideo();
  Seconds(2.0);
  EXPECT_TRUE(Shown("RewardedVideo"));
  EXPECT_EQ(screen.Find("RewardedVideo/Label")->GetComponent<Text>()->text(), "Reward in 3 s");
  screen.Find("RewardedVideo/Close")->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(Shown("RewardedVideo"));
}

// The fixture never calls setPresenter, so the component registers itself and has to withdraw when
// destroyed.
TEST_F(HouseAdScreenTest, ADestroyedScreenNoLongerPresents) {
  engine.Destroy(&screen);
  engine.Tick(0.1);
  EXPECT_EQ(ads.presenter(), nullptr);
}

}  // namespace
