/*
 * Checks two effects of the manager on promotion widgets: a remote settings text that switches on
 * the rate button, and the ad banner that returns when a panel is closed. The first test serves
 * the text from a local server and runs frames until it has been read.
 */
#include <gtest/gtest.h>

#include <string>

#include "manager/Gamemanager.h"
#include "platform/adsdk/AdSdk.h"
#include "state/SavedKeys.h"
#include "support/LocalHttpServer.h"
#include "support/ManagerScene.h"
#include "support/RemoteBase.h"

namespace {

// A text that asks for the rate button and the promotion, with a picture that is never there.
constexpr const char* kAsksForEverything = "/none.png\nstore\n1\ntrue\ntrue\nfalse\n10\n10";

TEST(PromotionButtons, TheRateButtonIsSwitchedOnInTheMainMenuOnly) {
  LocalHttpServer server;
  server.routes().Get("/settings.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kAsksForEverything, "text/plain");
  });
  server.Start();
  const RemoteBase base(server.url("/"));
  for (const bool mainMenu : {true, false}) {
    SCOPED_TRACE(mainMenu ? "main menu" : "level");
    ManagerScene scene;
    keys::firstgdpr.Set(4);
    Gamemanager& m = scene.Started(mainMenu, server.url("/settings.txt"));
    ASSERT_TRUE(scene.FramesUntil([&] { return m.requistWebtext.LoadingTxtIsDone; }));
    // The flag tells only that the text has loaded. The extra frames leave time for the button to
    // change, which matters in the level, where it must stay off.
    scene.Frames(20, 1.0 / 60.0);
    EXPECT_TRUE(m.requistWebtext.isratebutton);
    EXPECT_EQ(scene.w.rateUs->activeSelf(), mainMenu);
  }
}

TEST(PromotionButtons, ClosingAPanelBringsTheBannerBack) {
  ManagerScene scene;
  Gamemanager& m = scene.Started(/*mainMenu=*/false);
  AdSdk& ads = scene.ads();
  // The banner has to be up first, or hiding it and bringing it back would prove nothing.
  ASSERT_TRUE(scene.FramesUntil([&] { return ads.bannerShowing(); }));
  SceneObject& panel = *scene.w.successPanel;
  panel.SetActive(true);
  m.hidebaner();  // a full-screen panel hides the banner while it is up
  ASSERT_FALSE(ads.bannerShowing());
  m.GameobjectInavtive(&panel);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(ads.bannerShowing());
}

}  // namespace
