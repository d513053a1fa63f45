#include <gtest/gtest.h>

#include <cstdlib>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Level 0 of the day scene in a real window: the player's view with its HUD, before and after
// the car is parked.
class LevelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    // The renderer joins only for the pictures, so that the drive runs at full speed.
    view = std::make_unique<RenderWindow>("Parking level render test", false);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    engine = &view->engine();
    keys::CarFuel.Set(100);
    ASSERT_TRUE(engine->LoadSceneNow("Day_Scene"));
  }
  void TearDown() override { view.reset(); }

  void Draw() { view->Draw(); }
  Rgb Pixel(int x, int yFromTop) const { return view->frame().Pixel(x, yFromTop); }
  Rgb At(glm::vec3 world) const { return view->frame().At(world); }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
  Engine* engine = nullptr;
};

TEST_F(LevelRenderTest, TheLevelShowsItsHudAndCarAndTheParkedBayTurnsGreenWithThreeStars) {
  for (int i = 0; i < 60; ++i) engine->Tick(kFrame);  // the fade clears
  Draw();
  ASSERT_EQ(view->frame().width, 1280);
  auto* car = engine->FindObjectOfType<CarController>();
  const Rgb body = At(car->transform().TransformPoint({0.0f, 0.9f, -1.6f}));
  EXPECT_GT(body.r, body.g + 80) << body.r << " " << body.g << " " << body.b;
  const Rgb gauge = Pixel(60, 39);  // the fuel gauge, top left, full and green
  EXPECT_GT(gauge.g, 150) << gauge.r << " " << gauge.g << " " << gauge.b;
  EXPECT_LT(gauge.r, 120);

  auto* parking = engine->FindWithTag("Manager")->GetComponent<ParkingManager>();
  const Transform& bay = engine->Find("Levels/Level0/Bay")->transform();
  LevelDriver driver(*engine);
  for (int i = 0; i < 60 * 60 && !parking->finished(); ++i) {
    driver.Drive();
    engine->Tick(kFrame);
  }
  ASSERT_TRUE(parking->finished());
  // Should an advert follow the level's end (the shipped pacing shows one after every third),
  // close it the way a player does, once it may be closed.
  for (int i = 0; i < 200; ++i) engine->Tick(kFrame);
  engine->Find("HouseAds/Interstitial/Close")->GetComponent<Button>()->onClick.Invoke();
  Draw();
  EXPECT_TRUE(engine->Find("Hud/FinishMenu/Stars3")->activeInHierarchy());
  const Rgb star = Pixel(640, 226);  // the middle of the three stars
  EXPECT_GT(star.r, 180) << star.r << " " << star.g << " " << star.b;
  EXPECT_GT(star.g, 120);
  EXPECT_LT(star.b, 100);
  // The strip of the bay behind the parked car, green through the finish screen's veil.
  const Rgb marking = At(bay.TransformPoint({0.0f, 0.02f, -2.35f}));
  EXPECT_GT(marking.g, marking.r + 20) << marking.r << " " << marking.g << " " << marking.b;
  EXPECT_GT(marking.g, marking.b + 20);
}

// Above the far wall the day sky is the haze the lot fades into, deepening to blue overhead.
TEST_F(LevelRenderTest, TheSkyDeepensFromTheHorizonHazeUpward) {
  for (int i = 0; i < 60; ++i) engine->Tick(kFrame);
  Draw();
  const Color& haze = engine->FindWithTag("MainCamera")->GetComponent<Camera>()->backgroundColor;
  const Rgb low = Pixel(640, 150);  // just above the far wall
  const Rgb high = Pixel(640, 4);
  EXPECT_NEAR(low.r, haze.r * 255.0f, 40.0f) << low.r << " " << low.g << " " << low.b;
  EXPECT_LT(high.r, low.r - 20) << high.r << " " << high.g << " " << high.b;
  EXPECT_GT(high.b, high.r + 80);
}

TEST_F(LevelRenderTest, TheParkingCountdownNeverCoversTheCar) {
  engine->Find("Hud/Countdown")->SetActive(true);
  Draw();
  const UiRect& ring = engine->Find("Hud/Countdown")->GetComponent<RectTransform>()->placed();
  const glm::vec2 ringMin = ring.At({0.0f, 0.0f}), ringMax = ring.At({1.0f, 1.0f});
  const Transform& car = engine->FindObjectOfType<CarController>()->transform();
  for (const float x : {-0.9f, 0.9f}) {
    for (const float y : {0.2f, 1.4f}) {
      for (const float z : {-2.1f, 2.1f}) {
        const glm::vec3 s = Camera::main()->WorldToScreenPoint(car.TransformPoint({x, y, z}));
        const bool inside =
            s.x > ringMin.x && s.x < ringMax.x && s.y > ringMin.y && s.y < ringMax.y;
        EXPECT_FALSE(inside) << "corner " << x << " " << y << " " << z << " at " << s.x << " "
                             << s.y;
      }
    }
  }
}

// A frame in which nothing moves (as while the game is paused) keeps the shadow map it has, and
// the picture stays the same; the map is drawn again as soon as the car moves.
TEST_F(LevelRenderTest, TheShadowMapIsDrawnAgainOnlyWhenSomethingInItMoves) {
  for (int i = 0; i < 60; ++i) engine->Tick(kFrame);
  const auto redrawn = [&] { return view->renderer().lastFrameSettings().shadowMapRedrawn; };
  const RenderedFrame drawn = view->Draw(1, 0.0);
  EXPECT_TRUE(redrawn());
  const RenderedFrame kept = view->Draw(1, 0.0);
  EXPECT_FALSE(redrawn());
  EXPECT_EQ(kept.pixels, drawn.pixels);
  LevelDriver driver(*engine);
  for (int i = 0; i < 30; ++i) {
    driver.Drive();
    engine->Tick(kFrame);
  }
  view->Draw(1);
  EXPECT_TRUE(redrawn());
}

}  // namespace
