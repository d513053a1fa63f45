#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "manager/Gamemanager.h"
#include "platform/engine/Engine.h"
#include "platform/net/RemoteAddress.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LocalHttpServer.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// The level scene in a real window with the studio's remote folder published on a local server:
// the promotion picture it names appears at the top of the HUD.
class PromotionRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    server.routes().Get("/parking/(.*)", [](const httplib::Request& req, httplib::Response& res) {
      std::ifstream in(std::string(PARKING_ASSETS_DIR "/remote/").append(req.matches[1].str()),
                       std::ios::binary);
      if (!in) {
        res.status = 404;
        return;
      }
      res.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                      "application/octet-stream");
    });
    server.Start();
    remote_address::SetBase(server.url("/parking/"));
    view = std::make_unique<RenderWindow>("Parking promotion render test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    keys::CarFuel.Set(100);
  }
  void TearDown() override {
    view.reset();
    remote_address::SetBase({});
  }
  Rgb Pixel(int x, int yFromTop) const { return view->frame().Pixel(x, yFromTop); }

  TemporaryStore store;
  LogLines quiet;
  LocalHttpServer server;
  std::unique_ptr<RenderWindow> view;
};

bool Yellow(Rgb c) {
  return c.r > 200 && c.g > 170 && c.b < 110;
}

TEST_F(PromotionRenderTest, TheLevelHudShowsThePublishedPicture) {
  Engine& engine = view->engine();
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  // The picture is 256 x 128 pixels, shown at the text's 220 x 110 at the top middle, 116 below
  // the top: its sign's white corner and the first yellow bay line.
  constexpr int kSignX = 556, kSignY = 142, kLineX = 642, kLineY = 170;
  view->Draw();
  EXPECT_FALSE(Yellow(Pixel(kLineX, kLineY)));
  const Gamemanager& manager = *engine.Find("Manager")->GetComponent<Gamemanager>();
  for (int i = 0; i < 600 && !manager.requistWebtext.imageChnagedSuccessfully; ++i) {
    view->Draw(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(manager.requistWebtext.imageChnagedSuccessfully);
  view->Draw(60);  // the fade clears
  const Rgb sign = Pixel(kSignX, kSignY);
  EXPECT_GT(sign.r, 230) << sign.r << " " << sign.g << " " << sign.b;
  EXPECT_GT(sign.g, 230);
  EXPECT_GT(sign.b, 230);
  const Rgb line = Pixel(kLineX, kLineY);
  EXPECT_TRUE(Yellow(line)) << line.r << " " << line.g << " " << line.b;
  const Rgb card = Pixel(629, 125);
  EXPECT_GT(card.b, card.r + 80) << card.r << " " << card.g << " " << card.b;
}

}  // namespace
