/*
 * Plays the shipped garage and level scenes while a local web server either hands out the remote
 * folder's files or answers 404, and checks what the player then sees. A test sets or clears the
 * remote address, opens a scene, ticks frames until an awaited state comes true, and reads
 * components by their scene paths. Links go to a recording opener, so addresses can be compared
 * without starting a browser. That opener and the remote address are shared by the whole process,
 * so TearDown resets both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "manager/Gamemanager.h"
#include "menu/ModalPanels.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/Browser.h"
#include "platform/net/RemoteAddress.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promotion/loadimages.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LocalHttpServer.h"
#include "support/ScenePlay.h"
#include "support/StoreFixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kFrame = 1.0 / 60.0;
// The shipped store link, as the desktop opens it: it has no store app.
constexpr const char* kStorePage =
    "https://play.google.com/store/apps/details?id=com.parkingstudio.parking";

// A file that cannot be opened gives an empty string, which the server route turns into a 404.
// Binary mode keeps the picture's bytes as they are where text mode would translate line ends.
std::string Shipped(const std::string& name) {
  std::ifstream in(std::string(PARKING_ASSETS_DIR) + "/remote/" + name, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped garage and level scenes with the studio's remote folder published on a local web
// server (or nothing published), played frame by frame.
class RemotePromotionTest : public ::testing::Test, public ScenePlay {
 protected:
  // The base is built before the member `engine`, so ScenePlay may bind the reference here but
  // must not use it yet.
  RemotePromotionTest() : ScenePlay(engine) {}

  void SetUp() override {
    browser::SetOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captured `this`; left in place, it would outlive the fixture and write into a
    // destroyed `opened`.
    browser::SetOpener({});
    remote_address::SetBase({});
  }

  // The folder as a static web host serves it; `published` false answers every file with 404.
  void Publish(bool published) {
    // `published` is captured by value because requests arrive after Publish has returned, when a
    // reference to the parameter would dangle.
    server.routes().Get(
        "/parking/(.*)", [published](const httplib::Request& req, httplib::Response& res) {
          const std::string name = req.matches[1];
          const std::string body = published ? Shipped(name) : std::string();
          if (body.empty()) {
            res.status = 404;
            return;
          }
          res.set_content(body, name.ends_with(".png") ? "image/png" : "text/plain");
        });
    server.Start();
    remote_address::SetBase(server.url("/parking/"));
  }
  // Frames until `done`, giving the local server time to answer; false if it never came.
  template <class Done>
  bool FramesUntil(Done done) {
    // `done` is asked before each frame, so a state already reached costs none. At most 3000
    // frames run: 3000 / 60 = 50 seconds of game time, and at least 3 seconds of real time through
    // the sleeps.
    for (int i = 0; i < 3000 && !done(); ++i) {
      engine.Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Looked up anew on each call, so a test that opens a second scene reads that scene's manager
  // and not the first one's.
  Gamemanager& Manager() const { return Get<Gamemanager>("Manager"); }
  bool ShowsPicture(const std::string& path) const {
    const Image& image = Get<Image>(path);
    return image.enabled() && image.sprite && image.sprite->size == glm::vec2(256, 128);
  }
  // The garage's card is drawn and clickable only once its picture is in.
  bool CardRevealed(const std::string& path) const {
    const CanvasGroup& group = Get<CanvasGroup>(path);
    return group.alpha == 1.0f && group.interactable && group.blocksRaycasts;
  }
  void WithoutAdverts() {
    AdSdk::Settings settings;
    // With no advert to play, the free-coins buttons answer with a message, which the tests read
    // from the banner.
    settings.fill = 0.0;
    engine.GetOrAddSubsystem<AdSdk>().setSettings(settings);
  }

  TemporaryStore store;
  LogLines log;
  LocalHttpServer server;
  // Declared after the store, the log and the server, so it is destroyed before them and they
  // still exist while it shuts down.
  Engine engine{PARKING_ASSETS_DIR};
  std::vector<std::string> opened;
};

TEST_F(RemotePromotionTest, TheGarageShowsTheRateButtonAndTheLoadersPicture) {
  Publish(true);
  Open("Garage");
  // Both must start hidden, or the waits below would succeed at once and prove nothing about the
  // fetch.
  EXPECT_FALSE(Shown("Menu/TopBar/Rate"));
  EXPECT_FALSE(CardRevealed("Menu/Promotion"));
  ASSERT_TRUE(FramesUntil([&] { return Shown("Menu/TopBar/Rate"); }));
  ASSERT_TRUE(FramesUntil([&] { return ShowsPicture("Menu/Promotion"); }));
  EXPECT_TRUE(CardRevealed("Menu/Promotion"));
  EXPECT_EQ(keys::countshowinterstitial.Get(), 3);
  EXPECT_NE(engine.Find("loadimages"), nullptr);

  const glm::quat before = At("Menu/Sidebar/Shine").transform().localRotation();
  Frames(10);
  EXPECT_NE(At("Menu/Sidebar/Shine").transform().localRotation(), before);

  // Each link says where it leads and opens only when the player says so.
  Click("Menu/Promotion");
  ASSERT_TRUE(Shown("Menu/LinkQuestion"));
  EXPECT_EQ(Get<Text>("Menu/LinkQuestion/Card/Destination").text(),
            "This opens play.google.com in your browser.");
  EXPECT_THAT(opened, testing::IsEmpty());
  Click("Menu/LinkQuestion/Card/Cancel");
  EXPECT_FALSE(Shown("Menu/LinkQuestion"));
  EXPECT_THAT(opened, testing::IsEmpty());
  Click("Menu/TopBar/Rate");
  ASSERT_TRUE(Shown("Menu/LinkQuestion"));
  Click("Menu/LinkQuestion/Card/Open");
  EXPECT_FALSE(Shown("Menu/LinkQuestion"));
  EXPECT_THAT(opened, testing::ElementsAre(kStorePage));
  Click("Menu/Promotion/Close");
  EXPECT_FALSE(Shown("Menu/Promotion"));
  EXPECT_THAT(log.lines, Not(Contains(HasSubstr("Error .. "))));
}

TEST_F(RemotePromotionTest, ALevelShowsThePictureOnItsHudAndMovesTheFinishScreenForItsCopy) {
  Publish(true);
  Open("Garage");
  ASSERT_TRUE(FramesUntil([&] { return ShowsPicture("Menu/Promotion"); }));
  Open("Game");
  EXPECT_FALSE(Get<Image>("Hud/Promotion").enabled());
  ASSERT_TRUE(FramesUntil([&] { return Manager().requistWebtext.imageChnagedSuccessfully; }));
  EXPECT_TRUE(ShowsPicture("Hud/Promotion"));
  EXPECT_TRUE(ShowsPicture("Hud/FinishMenu/Promotion"));
  for (const char* image : {"Hud/Promotion", "Hud/FinishMenu/Promotion"}) {
    // Both copies keep the picture's shape: 256 / 128 = 2 and 220 / 110 = 2.
    EXPECT_EQ(Get<RectTransform>(image).sizeDelta, glm::vec2(220, 110)) << image;
  }
  const RectTransform& panel = Get<RectTransform>("Hud/FinishMenu");
  const RectTransform& marker = Get<RectTransform>("Hud/FinishMenuLowered");
  // Compared with the marker object rather than with fixed numbers, so the layout can change in
  // the scene without changing this test.
  EXPECT_EQ(panel.anchoredPosition, marker.anchoredPosition);
  EXPECT_EQ(panel.sizeDelta, marker.sizeDelta);

  // The loader that the garage started keeps living and takes the level's promotion image.
  loadimages& loader = Get<loadimages>("loadimages");
  ASSERT_TRUE(FramesUntil([&] { return !loader.alowdelay; }));
  // Compares addresses: the loader must hold the level's own Image object, not merely one that
  // looks the same.
  EXPECT_EQ(loader.imgIchhar.get(), &Get<Image>("Hud/Promotion"));

  Click("Hud/Promotion");
  engine.Tick(kFrame);
  ASSERT_TRUE(Shown("Controls/LinkQuestion"));
  EXPECT_EQ(ModalPanels::Current()->Open().front(), &Get<FocusScope>("Controls/LinkQuestion"));
  EXPECT_EQ(Time::timeScale(), 0.0f);  // the level waits while the player decides
  EXPECT_THAT(opened, testing::IsEmpty());
  Click("Controls/LinkQuestion/Card/Open");
  EXPECT_THAT(opened, testing::ElementsAre(kStorePage));
  engine.Tick(kFrame);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RemotePromotionTest, TheTextsIntervalPacesTheLevelsInterstitials) {
  Publish(true);
  Open("Game");
  AdSdk& ads = AdSdk::Get();
  ASSERT_TRUE(FramesUntil([&] { return keys::countshowinterstitial.Get(0) == 3; }));
  ASSERT_TRUE(FramesUntil([&] { return ads.IsInterstitialReady(); }));
  keys::countads.Set(0);
  // The counter starts at 0 and the interval is 3, so calls 1 and 2 show nothing and call 3 shows
  // the interstitial. The advert was awaited first so that the third call has one to show.
  for (int call = 1; call <= 3; ++call) {
    SCOPED_TRACE(call);
    Manager().showinterstitial();
    EXPECT_EQ(ads.interstitialShowing(), call == 3);
  }
}

TEST_F(RemotePromotionTest, AFailedFetchTellsTheLevelsPlayerToConnect) {
  Publish(false);
  WithoutAdverts();
  Open("Garage");
  ASSERT_TRUE(FramesUntil([&] { return Manager().requistWebtext.errorYes; }));
  // Half a second more (30 / 60) gives a late reveal the chance to appear before its absence is
  // checked.
  Frames(30);
  EXPECT_FALSE(Shown("Menu/TopBar/Rate"));
  EXPECT_FALSE(CardRevealed("Menu/Promotion"));
  Open("Game");
  ASSERT_TRUE(FramesUntil([&] { return Manager().requistWebtext.errorYes; }));
  At("Hud/FailedMenu").SetActive(true);
  Click("Hud/FailedMenu/FreeCoins");
  EXPECT_EQ(Get<Text>("Messages/Banner/Message").text(), "Please connect to \n the internet");
  EXPECT_FALSE(Get<Image>("Hud/Promotion").enabled());
  EXPECT_THAT(log.lines, Contains("Error .. HTTP error 404"));
}

// Without an address the game reads the settings it ships as if it had fetched them; the
// picture is not fetched.
TEST_F(RemotePromotionTest, WithoutAnAddressTheShippedSettingsStandInAndTheLogSaysSoOnce) {
  remote_address::SetBase({});
  WithoutAdverts();
  Open("Garage");
  ASSERT_TRUE(FramesUntil([&] { return Manager().requistWebtext.LoadingTxtIsDone; }));
  Frames(30);
  EXPECT_TRUE(Shown("Menu/TopBar/Rate"));
  Open("Game");
  ASSERT_TRUE(FramesUntil([&] { return Manager().requistWebtext.LoadingTxtIsDone; }));
  Frames(30);
  const RequistWebtext& settings = Manager().requistWebtext;
  EXPECT_EQ(settings.imgLink, "promotion.png");
  EXPECT_EQ(settings.countshowinterstitial, 3);
  EXPECT_EQ(keys::countshowinterstitial.Get(), 3);
  EXPECT_EQ(keys::wwrequistwebtext.Get(), Shipped("settings.txt"));
  EXPECT_FALSE(settings.errorYes);
  // The picture's name was read from the settings, yet no picture was loaded: knowing the link
  // does not start a fetch here.
  EXPECT_FALSE(settings.LoadingImageIsDone);
  // Two scenes were opened, so the exact count also checks that the second one does not repeat the
  // notice.
  EXPECT_THAT(log.lines, Contains(HasSubstr("remote settings are off")).Times(1));
  EXPECT_THAT(log.lines, Not(Contains(HasSubstr("Error .. "))));
  At("Hud/FinishMenu").SetActive(true);
  Click("Hud/FinishMenu/FreeCoins");
  // No fetch has failed here, so the missing video is put down to the advert and not to the
  // connection, unlike after a 404.
  EXPECT_EQ(Get<Text>("Messages/Banner/Message").text(), "Ad not ready yet");
}

}  // namespace
