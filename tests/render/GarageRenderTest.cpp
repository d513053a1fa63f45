#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "garage/CarCatalogue.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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
  keys::CarColor.Set(0, 1);  // blue on the first car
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

// The shipped buttons' icons reach the screen from the icon font, and a button shows where the
// mouse is and that it is held.
class GarageButtonRenderTest : public GarageRenderTest {
 protected:
  void SetUp() override {
    GarageRenderTest::SetUp();
    if (IsSkipped()) return;
    keys::FirstRun.Set(3);
    keys::firstgdpr.Set(4);
    ASSERT_TRUE(engine().LoadSceneNow("Garage"));
    view->Draw(60);
  }
  Engine& engine() { return view->engine(); }
  glm::vec2 Within(const std::string& path, glm::vec2 fraction) {
    return engine().Find(path)->GetComponent<RectTransform>()->placed().At(fraction);
  }
  // White pixels in the middle of a button, where its label is.
  int WhiteAround(const RenderedFrame& frame, glm::vec2 centre) {
    int white = 0;
    for (int dy = -12; dy <= 12; ++dy) {
      for (int dx = -12; dx <= 12; ++dx) {
        const Rgb p = frame.AtScreen(centre + glm::vec2(dx, dy));
        white += p.r > 200 && p.g > 200 && p.b > 200;
      }
    }
    return white;
  }
};

TEST_F(GarageButtonRenderTest, AnIconOnlyButtonDrawsItsIcon) {
  const std::string arrow = "Menu/CarBar/Previous";
  const glm::vec2 centre = Within(arrow, {0.5f, 0.5f});
  EXPECT_GT(WhiteAround(view->Draw(), centre), 40);
  engine().Find(arrow + "/Label")->GetComponent<Text>()->icon = Icon::None;
  EXPECT_EQ(WhiteAround(view->Draw(), centre), 0);
}

TEST_F(GarageButtonRenderTest, TheMouseLightsAButtonAndAPressDarkensAndShrinksIt) {
  Input& input = engine().GetOrAddSubsystem<Input>();
  const std::string play = "Menu/Play";
  const glm::vec2 centre = Within(play, {0.2f, 0.5f});  // on the green, left of the label
  const glm::vec2 edge = Within(play, {0.01f, 0.5f});   // just inside the left edge
  const RenderedFrame& frame = view->Draw();
  const Rgb rest = frame.AtScreen(centre);
  ASSERT_GT(rest.g, rest.r + 60) << rest.r << " " << rest.g << " " << rest.b;
  ASSERT_GT(frame.AtScreen(edge).g, frame.AtScreen(edge).r + 60);

  input.MouseMoved(centre);  // screen points, from the lower left
  view->Draw(12);
  const Rgb lit = frame.AtScreen(centre);
  EXPECT_GT(lit.r, rest.r + 10) << lit.r << " " << lit.g << " " << lit.b;

  input.MouseButton(0, true);
  view->Draw(12);
  const Rgb held = frame.AtScreen(centre);
  EXPECT_LT(held.g, rest.g - 20) << held.r << " " << held.g << " " << held.b;
  const Rgb shrunk = frame.AtScreen(edge);  // the edge has moved in past this pixel
  EXPECT_LT(shrunk.g, shrunk.r + 60) << shrunk.r << " " << shrunk.g << " " << shrunk.b;
  input.MouseButton(0, false);
}
