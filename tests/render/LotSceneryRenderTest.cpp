#include <gtest/gtest.h>

#include <cstdlib>

#include "level/ParkingManager.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Points of the shipped lot (assets/scenes/prefabs/LotScenery.json): on the right-hand row of
// painted bays, a separator line and the middle of the bay beside it; the pool of light under the
// far left lamp and open asphalt at the same distance.
constexpr glm::vec3 kLine(19.5f, 0.01f, 25.94f);
constexpr glm::vec3 kInsideBay(19.5f, 0.01f, 24.54f);
constexpr glm::vec3 kUnderLamp(-15.5f, 0.02f, 27.0f);
constexpr glm::vec3 kOpenAsphalt(-5.0f, 0.01f, 27.0f);

int Brightness(const Rgb& c) {
  return c.r + c.g + c.b;
}

// Level 0 of a level scene in a real window.
class LotSceneryRenderTest : public ::testing::Test {
 protected:
  // The skip and the window belong here, not in `Open`: a skip or a failure in SetUp keeps the
  // test's body from running.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Parking lot render test", false);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    engine = &view->engine();
    keys::CarFuel.Set(100);
  }
  void Open(const char* scene) {
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    car = engine->FindObjectOfType<CarController>();
    Run(60);  // the fade clears and the car settles
  }
  void TearDown() override { view.reset(); }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
  }
  // Puts the car down at rest facing +z, so that its chase camera looks up the lot.
  void Place(glm::vec3 position) {
    car->transform().setPosition(position);
    car->transform().setRotation(glm::quat(1, 0, 0, 0));
    car->sceneObject().GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
    Run(30);
  }
  Rgb At(glm::vec3 world) { return view->frame().At(world); }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
  Engine* engine = nullptr;
  CarController* car = nullptr;
};

TEST_F(LotSceneryRenderTest, TheBaysOfTheLotArePaintedOnTheAsphaltByDay) {
  Open("Day_Scene");
  Place({15.0f, 0.0f, 12.0f});
  view->Draw();
  const Rgb line = At(kLine), bay = At(kInsideBay);
  EXPECT_GT(Brightness(line), Brightness(bay) + 100)
      << line.r << " " << line.g << " " << line.b << " / " << bay.r << " " << bay.g << " " << bay.b;
  // Day light: the lamps are off.
  EXPECT_FALSE(engine->Find("LotScenery/DuskGlow")->activeInHierarchy());
}

TEST_F(LotSceneryRenderTest, AtDuskTheLampsCastWarmPoolsAndTheBrakeLightsShine) {
  Open("Game");
  view->Draw();
  const Rgb pool = At(kUnderLamp), open = At(kOpenAsphalt);
  EXPECT_GT(Brightness(pool), Brightness(open) + 90)
      << pool.r << " " << pool.g << " " << pool.b << " / " << open.r << " " << open.g << " "
      << open.b;
  EXPECT_GT(pool.r, pool.b + 30);  // sodium light, not the blue of the dusk

  // The keyboard drives the dusk scene: up to speed, then the brake.
  Input& keys = engine->GetOrAddSubsystem<Input>();
  keys.KeyDown(KeyCode::UpArrow);
  Run(60);
  keys.KeyUp(KeyCode::UpArrow);
  const Transform& lamp = engine->Find("Car/BrakeLights/Right")->transform();
  const Rgb rolling = view->Draw().At(lamp.position());
  keys.KeyDown(KeyCode::DownArrow);
  const Rgb braking = view->Draw().At(lamp.position());
  keys.KeyUp(KeyCode::DownArrow);
  ASSERT_TRUE(car->braking());
  EXPECT_GT(braking.r, 220) << braking.r << " " << braking.g << " " << braking.b;
  EXPECT_LT(braking.g, 80);
  EXPECT_GT(braking.r, rolling.r + 60) << rolling.r << " " << rolling.g << " " << rolling.b;
}

// The finish screen's stars fill one after another, each from the bottom up.
TEST_F(LotSceneryRenderTest, TheFinishScreensStarsFillInOneByOne) {
  Open("Game");
  engine->Find("Hud/FinishMenu")->SetActive(true);
  engine->Find("Hud/FinishMenu/Stars3")->SetActive(true);
  // Past the first star and halfway through the second (a wait of 0.25 s, 0.35 s for each).
  view->Draw(47);
  auto star = [&](int i, float up) {
    const glm::vec2 centre(640.0f + 80.0f * static_cast<float>(i - 1), 360.0f + 135.0f);
    return view->frame().AtScreen(centre + glm::vec2(0.0f, up * 22.0f));
  };
  auto gold = [](const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 110; };
  EXPECT_TRUE(gold(star(0, 0.6f)));
  EXPECT_TRUE(gold(star(0, -0.6f)));
  EXPECT_TRUE(gold(star(1, -0.6f))) << "the second star's lower half";
  EXPECT_FALSE(gold(star(1, 0.6f))) << "the second star's upper half";
  EXPECT_FALSE(gold(star(2, 0.0f))) << "the third star";
  view->Draw(40);
  EXPECT_TRUE(gold(star(1, 0.6f)));
  EXPECT_TRUE(gold(star(2, 0.0f)));
}

// The bay's marking turns yellow while part of the car is in it and green once it holds the car.
TEST_F(LotSceneryRenderTest, TheBayTurnsYellowAsTheCarEntersAndGreenWhenItHoldsIt) {
  Open("Day_Scene");
  auto* parking = engine->FindWithTag("Manager")->GetComponent<ParkingManager>();
  const Transform& bay = engine->Find("Levels/Level0/Bay")->transform();
  const glm::vec3 beside = bay.TransformPoint({1.3f, 0.02f, 1.8f});  // clear of the car's side
  LevelDriver driver(*engine);
  auto drive = [&](auto until) {
    for (int i = 0; i < 60 * 30 && !until(); ++i) {
      driver.Drive();
      engine->Tick(kFrame);
    }
  };
  auto holds = [&] {
    return parking->t0 && parking->t1 && parking->t2 && parking->t3 && parking->tFront &&
           parking->tBack;
  };
  drive([&] { return (parking->t0 || parking->t1 || parking->tFront) && !holds(); });
  ASSERT_FALSE(holds());
  const Rgb entering = view->Draw(1).At(beside);
  EXPECT_GT(entering.r, entering.b + 80) << entering.r << " " << entering.g << " " << entering.b;
  EXPECT_GT(entering.g, entering.b + 60);
  drive(holds);
  ASSERT_TRUE(holds());
  const Rgb held = view->Draw(1).At(beside);
  EXPECT_GT(held.g, held.r + 60) << held.r << " " << held.g << " " << held.b;
  EXPECT_GT(held.g, held.b + 60);
}

// Backing up shows the guide lines behind the car, red for the first metre, and the sensor bars.
TEST_F(LotSceneryRenderTest, ReversingShowsTheGuideLinesBehindTheCar) {
  Open("Game");
  Input& keys = engine->GetOrAddSubsystem<Input>();
  keys.Tap(KeyCode::R);
  keys.KeyDown(KeyCode::UpArrow);
  Run(20);
  ASSERT_TRUE(car->reversing());
  const SceneObject& back = *engine->Find("Car/Back");
  const auto* bumper = back.GetComponent<BoxCollider>();
  const glm::vec3 face = bumper->center - glm::vec3(0.0f, 0.0f, bumper->size.z * 0.5f);
  const glm::vec3 tail =
      car->transform().InverseTransformPoint(back.transform().TransformPoint(face));
  const glm::vec3 onLine(bumper->size.x * 0.5f, 0.05f, tail.z - 0.45f);  // clear of the bumper
  const Rgb line = view->Draw().At(car->transform().TransformPoint(onLine));
  keys.KeyUp(KeyCode::UpArrow);
  EXPECT_GT(line.r, 200) << line.r << " " << line.g << " " << line.b;
  EXPECT_LT(line.g, 120);
}

}  // namespace
