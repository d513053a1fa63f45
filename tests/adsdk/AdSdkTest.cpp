/*
 * Runs the advert layer on simulated time and checks when adverts become ready, show, close and
 * pay out. Each test calls Init, requests adverts, moves the clock with Seconds and then reads
 * either the AdSdk state or what RecordingPresenter was last told. Handlers are counted through
 * captured locals, so a test can tell whether one ran again after its removal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

const std::vector<std::string> kUnits = {"rewardedvideo", "interstitial", "offerwall", "banner"};

class RecordingPresenter : public AdPresenter {
 public:
  bool interstitial = false;
  bool banner = false;
  // -1 stands for no video on screen, since 0 could be a real countdown value.
  float videoLeft = -1.0f;
  void InterstitialShown(bool shown) override { interstitial = shown; }
  void BannerShown(bool shown, BannerPosition) override { banner = shown; }
  void RewardedVideoShown(bool shown, float secondsLeft) override {
    videoLeft = shown ? secondsLeft : -1.0f;
  }
};

class AdSdkTest : public ::testing::Test {
 protected:
  TempDir assets;
  Engine engine{assets.path()};
  AdSdk& ads = AdSdk::Get();
  RecordingPresenter presenter;

  void Seconds(double seconds) {
    // Ten additions of 0.1 fall just short of 1.0, so without the 1e-9 margin Seconds(1.0) would
    // run an eleventh tick.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) engine.Tick(0.1);
  }
};

TEST_F(AdSdkTest, AnInterstitialIsReadyAfterTheLoadDelayAndClosableAfterThreeSeconds) {
  ads.setPresenter(&presenter);
  ads.LoadInterstitial();  // before initialisation: ignored
  ads.Init("key", kUnits);
  ads.LoadInterstitial();
  Seconds(1.0);
  EXPECT_FALSE(ads.IsInterstitialReady());
  // Not ready at 1.0 s and ready at 1.6 s: the load delay lies between the two.
  Seconds(0.6);
  ASSERT_TRUE(ads.IsInterstitialReady());

  ads.ShowInterstitial();
  EXPECT_TRUE(presenter.interstitial);
  Seconds(2.9);
  ads.CloseInterstitial();  // too early: stays
  EXPECT_TRUE(ads.interstitialShowing());
  // 2.9 + 0.2 = 3.1 s on screen, just past the three seconds.
  Seconds(0.2);
  ads.CloseInterstitial();
  EXPECT_FALSE(presenter.interstitial);
  EXPECT_FALSE(ads.IsInterstitialReady());  // one advert per load
}

// No presenter is set and CloseInterstitial is not called, so the closing between 2.9 and 3.1 s
// comes from the layer itself.
TEST_F(AdSdkTest, WithoutAScreenTheInterstitialClosesItselfWhenItMay) {
  ads.Init("key", kUnits);
  ads.LoadInterstitial();
  Seconds(2.0);
  ads.ShowInterstitial();
  Seconds(2.9);
  EXPECT_TRUE(ads.interstitialShowing());
  Seconds(0.2);
  EXPECT_FALSE(ads.interstitialShowing());
}

TEST_F(AdSdkTest, NoFillMeansNeverReady) {
  AdSdk::Settings settings;
  // A fill of 0 leaves requests without an advert, however long the wait.
  settings.fill = 0.0;
  ads.setSettings(settings);
  ads.Init("key", kUnits);
  ads.LoadInterstitial();
  Seconds(10.0);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdSdkTest, ABannerShowsOnceLoadedIfWantedAndGoesWhenDestroyed) {
  ads.setPresenter(&presenter);
  ads.Init("key", kUnits);
  int loaded = 0;
  const auto id = ads.AddBannerLoadedHandler([&] { ++loaded; });
  ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  ads.DisplayBanner();  // asked before it loaded
  EXPECT_FALSE(presenter.banner);
  Seconds(2.0);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(presenter.banner);
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerShowing());
  ads.DisplayBanner();
  EXPECT_TRUE(ads.bannerShowing());
  ads.DestroyBanner();
  EXPECT_FALSE(presenter.banner);
  EXPECT_FALSE(ads.bannerLoaded());

  ads.RemoveBannerLoadedHandler(id);
  ads.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  Seconds(2.0);
  // The second banner had its two seconds to load, but the removed handler did not count it.
  EXPECT_EQ(loaded, 1);
}

TEST_F(AdSdkTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  ads.setPresenter(&presenter);
  ads.Init("key", kUnits);
  int rewards = 0;
  const auto id = ads.AddRewardHandler([&](const AdPlacement& p) { rewards += p.rewardAmount; });
  Seconds(2.0);
  ASSERT_TRUE(ads.IsRewardedVideoAvailable());
  ads.ShowRewardedVideo();
  Seconds(2.0);
  // A five-second video has 3 s left after 2 s; the tolerance allows for one tick of 0.1 s.
  EXPECT_NEAR(presenter.videoLeft, 3.0f, 0.11f);  // the visible countdown
  // Closed with about 3 s to go, so no reward is paid.
  ads.CloseRewardedVideo();
  EXPECT_EQ(rewards, 0);

  Seconds(2.0);  // reloads by itself
  ads.ShowRewardedVideo();
  Seconds(5.1);
  EXPECT_EQ(rewards, 1);
  ads.RemoveRewardHandler(id);
  Seconds(2.0);
  ads.ShowRewardedVideo();
  Seconds(5.1);
  // The third video also runs its full length, but the handler is gone and the sum stays at 1.
  EXPECT_EQ(rewards, 1);
}

}  // namespace
