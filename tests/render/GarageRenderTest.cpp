#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarCatalogue.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

// The garage in a real window: the car on its turntable in the colour the save holds, and the
// level list over it.
class GarageRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Parking garage render test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
  }
  void TearDown() override {
    QualitySettings::SetQualityLevel(defaultLevel, true);
    view.reset();
  }

  const int32_t defaultLevel = QualitySettings::GetQualityLevel();
  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
};

TEST_F(GarageRenderTest, TheCarWearsItsStoredColourAndTheLevelListOpensOverIt) {
  keys::FirstRun.Set(3);
  keys::LevelNum.Set(1);
  keys::firstgdpr.Set(4);  // consent given: nothing covers the garage
  keys::carisBought.Set(1, 1);
  keys::CarColor0.Set(1);  // blue on the first car
  Engine& engine = view->engine();
  ASSERT_TRUE(engine.LoadSceneNow("Garage"));
  const RenderedFrame& frame = view->Draw(60);  // the fade clears
  ASSERT_EQ(frame.width, 1280);
  const SceneObject* car = engine.Find("Car");
  const Rgb body = frame.At(car->transform().TransformPoint({0.0f, 0.75f, 0.0f}));
  EXPECT_GT(body.b, body.r + 80) << body.r << " " << body.g << " " << body.b;
  EXPECT_GT(body.b, body.g + 40);

  engine.Find("Menu/Sidebar/LevelsButton")->GetComponent<Button>()->onClick.Invoke();
  view->Draw();
  // The first tile, open, in the tiles' blue; the last of the first row still locked and dark.
  auto tile = [&](int level) {
    const std::string path = "Menu/Levels/Card/LevelList/Scroll/Grid/Level" + std::to_string(level);
    const RectTransform* rect = engine.Find(path)->GetComponent<RectTransform>();
    return frame.AtScreen(rect->placed().At({0.1f, 0.5f}));  // beside the stars and the lock
  };
  const Rgb open = tile(0);
  EXPECT_GT(open.b, 140) << open.r << " " << open.g << " " << open.b;
  EXPECT_GT(open.b, open.r + 60);
  const Rgb dark = tile(5);
  EXPECT_LT(dark.b, 90) << dark.r << " " << dark.g << " " << dark.b;
}

// Every car on the turntable in its own colour, on the flank that faces the camera and on its
// bonnet, wherever that is for the car's length.
TEST_F(GarageRenderTest, EachCarStandsOnTheTurntableInItsColour) {
  keys::FirstRun.Set(3);
  keys::firstgdpr.Set(4);
  Prefs& prefs = store.prefs;
  const auto cars = car_catalogue::Cars();
  for (int32_t car = 0; car < static_cast<int32_t>(cars.size()); ++car) {
    const CarModel& model = cars[static_cast<size_t>(car)];
    SCOPED_TRACE(model.name);
    const std::string index = std::to_string(car);
    prefs.SetInt("Car" + index, 3);
    prefs.SetInt("SelectedCar", car);
    prefs.SetInt("CarColor" + index, 4);  // yellow
    Engine& engine = view->engine();
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    const RenderedFrame& frame = view->Draw(30);  // the fade clears
    const Transform& at = engine.Find("Car")->transform();
    const glm::vec3 camera =
        at.InverseTransformPoint(engine.Find("Camera")->transform().position());
    const float flank = std::copysign(model.lowerBody.size.x * 0.5f - 0.02f, camera.x);
    const float bonnet = model.lowerBody.center.y + model.lowerBody.size.y * 0.5f - 0.05f;
    for (const glm::vec3 point : {glm::vec3(flank, model.lowerBody.center.y, model.rearAxle * 0.5f),
                                  glm::vec3(0.0f, bonnet, model.front.center.z - 0.5f)}) {
      const Rgb paint = frame.At(at.TransformPoint(point));
      EXPECT_GT(paint.r, paint.b + 60) << paint.r << " " << paint.g << " " << paint.b;
      EXPECT_GT(paint.g, paint.b + 40) << paint.r << " " << paint.g << " " << paint.b;
    }
  }
}

}  // namespace
