#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "level/InputSystem.h"
#include "level/ParkingManager.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/car/CameraSwitcher.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/parking/ParkingSensors.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/LevelDriver.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Shape {
  int32_t width, height;
  const char* name;
};
// The desktop window and a phone held sideways (its page's size in CSS pixels).
constexpr Shape kShapes[] = {{1280, 720, "1280x720"}, {915, 412, "915x412"}};

bool IsBannerYellow(Rgb c) {
  return c.r > 200 && c.g > 150 && c.g < 220 && c.b < 60;
}

// What the player sees while driving a level of the day scene, at the desktop's and a phone's
// size: the banner's strip under the view, the bay's lit lines, the top view, the arrow to the
// bay, the reverse guide, the sensor arcs and the countdown ring off the bay. With
// PARKING_TEST_PICTURES naming a folder, the pictures are kept there.
class GuidanceRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
    view = std::make_unique<RenderWindow>("Parking guidance render test", true);
    ASSERT_TRUE(view->open()) << "no GL 3.3 window on this display";
    engine = &view->engine();
    keys::CarFuel.Set(100);
  }
  void TearDown() override {
    view.reset();
    Screen::SetDrawableSize(1280, 720);
  }

  void Open(Shape shape, int32_t level = 0) {
    Screen::SetResolution(shape.width, shape.height, false);
    view->window().ApplyScreenRequest();
    ASSERT_EQ(Screen::width(), shape.width);
    keys::LevelID.Set(level);
    ASSERT_TRUE(engine->LoadSceneNow("Day_Scene"));
    car = engine->FindObjectOfType<CarController>();
    parking = engine->FindWithTag("Manager")->GetComponent<ParkingManager>();
    bay = &engine->FindWithTag("Manager")->parent()->Find("Bay")->transform();
    Run(120);  // the fade clears and the banner loads
    // The advert that followed the previous level, closed as a player closes it.
    for (int i = 0; i < 600 && AdSdk::Get().interstitialShowing(); ++i) {
      if (AdSdk::Get().canCloseInterstitial()) AdSdk::Get().CloseInterstitial();
      Run(1);
    }
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
  }
  // Puts the car down at rest on the bay, `offset` metres off its middle (bay's own x, z).
  void PlaceOnBay(glm::vec2 offset) {
    const glm::vec3 at = bay->TransformPoint({offset.x, 0.0f, offset.y});
    car->transform().setPosition({at.x, car->transform().position().y, at.z});
    car->transform().setRotation(bay->rotation());
    car->sceneObject().GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
    Run(30);
  }
  void SwitchTo(std::string_view name) {
    auto* switcher = engine->FindObjectOfType<CameraSwitcher>();
    for (size_t i = 0; i < switcher->cameras.size(); ++i) {
      if (Camera::main() && Camera::main()->sceneObject().name() == name) return;
      switcher->NextCam();
      Run(1);
    }
    ASSERT_EQ(Camera::main()->sceneObject().name(), name);
  }
  glm::vec2 OnScreen(glm::vec3 world) const {
    return glm::vec2(Camera::main()->WorldToScreenPoint(world));
  }
  // The lowest edge, on the screen, of what the HUD's top row shows: the clock, the time limit,
  // the promotion card once it has a picture.
  float HudTopRowBottom() const {
    float bottom = static_cast<float>(Screen::height());
    for (const char* path : {"Hud/ElapsedTime", "Hud/TimeLimit", "Hud/Promotion"}) {
      const SceneObject& widget = *engine->Find(path);
      const Graphic* graphic = widget.GetComponent<Graphic>();
      if (!widget.activeInHierarchy() || (graphic && !graphic->enabled())) continue;
      bottom = std::min(bottom, widget.GetComponent<RectTransform>()->placed().At({0.5f, 0}).y);
    }
    return bottom;
  }
  const RenderedFrame& Draw(const std::string& picture) {
    const RenderedFrame& frame = view->Draw();
    frame.Keep(picture.c_str());
    return frame;
  }

  TemporaryStore store;
  LogLines quiet;
  std::unique_ptr<RenderWindow> view;
  Engine* engine = nullptr;
  CarController* car = nullptr;
  ParkingManager* parking = nullptr;
  const Transform* bay = nullptr;
};

TEST_F(GuidanceRenderTest, TheBannerKeepsToTheBottomEdgeAndTheViewIsLaidOutAboveIt) {
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Open(shape);
    ASSERT_TRUE(AdSdk::Get().bannerShowing());
    const RenderedFrame& frame = Draw(std::string("banner-") + shape.name);
    const Camera::Viewport port = Camera::SceneViewport();
    // The banner is a phone's 320 × 50 CSS pixels whatever the screen, centred on the bottom
    // edge; its strip is the viewport's lower edge: the rows just under it are the banner's, just
    // over it the scene's, and beside the banner the strip is bare.
    EXPECT_EQ(port.y, 50);
    EXPECT_EQ(port.height, shape.height - port.y);
    const int middle = shape.width / 2;
    EXPECT_TRUE(IsBannerYellow(frame.Pixel(middle - 150, shape.height - port.y + 1)));
    EXPECT_TRUE(IsBannerYellow(frame.Pixel(middle + 150, shape.height - 2)));
    EXPECT_FALSE(IsBannerYellow(frame.Pixel(middle - 170, shape.height - port.y + 1)));
    EXPECT_FALSE(IsBannerYellow(frame.Pixel(middle + 170, shape.height - 2)));
    EXPECT_FALSE(IsBannerYellow(frame.Pixel(middle, shape.height - port.y - 2)));
    // The car and the bay ahead of it are drawn above the strip, inside the view.
    for (const glm::vec3 point : {car->transform().TransformPoint({0.0f, 0.0f, -2.1f}),
                                  bay->TransformPoint({0.0f, 0.0f, -2.5f})}) {
      const glm::vec2 at = OnScreen(point);
      EXPECT_TRUE(port.Contains(at)) << at.x << " " << at.y;
      EXPECT_GT(at.y, static_cast<float>(port.y));
    }
  }
}

TEST_F(GuidanceRenderTest, TheLineTheCarIsOverLightsUpUntilTheCarIsIn) {
  for (const Shape shape : kShapes) {
    Open(shape);
    SwitchTo("TopCamera");
    const SceneObject& warnings = *engine->Find("Levels/Level0/Bay/Warnings");
    struct Case {
      glm::vec2 offset;  // the car off the bay's middle, in the bay's x and z
      const char* lit;   // the one strip that shows, or none
      const char* picture;
    };
    const Case cases[] = {
        {{0.6f, 0.0f}, "Right", "edge-right"}, {{-0.6f, 0.0f}, "Left", "edge-left"},
        {{0.0f, 1.2f}, "Front", "edge-front"}, {{0.0f, -1.2f}, "Back", "edge-back"},
        {{0.0f, 0.0f}, nullptr, "edge-in"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.picture) + " " + shape.name);
      PlaceOnBay(c.offset);
      const RenderedFrame& frame = Draw(std::string(c.picture) + "-" + shape.name);
      EXPECT_EQ(parking->carPartlyIn(), c.lit != nullptr);
      for (const char* side : {"Left", "Right", "Front", "Back"}) {
        const SceneObject& strip = *warnings.Find(side);
        const bool lit = c.lit && std::string(side) == c.lit;
        EXPECT_EQ(strip.activeSelf(), lit) << side;
        // Where the strip lies beyond the car's ends and sides: red over the line when lit, the
        // line's own yellow otherwise.
        const glm::vec3 local = strip.transform().localPosition();
        const float clearEnd = c.offset.y > 0.0f ? -2.3f : 2.3f;
        const glm::vec3 beyondCar =
            local.x != 0.0f ? glm::vec3(local.x, 0.02f, clearEnd) : glm::vec3(1.2f, 0.02f, local.z);
        const Rgb seen = frame.At(bay->TransformPoint(beyondCar));
        if (lit) {
          EXPECT_GT(seen.r, 200) << side << " " << seen.r << " " << seen.g << " " << seen.b;
          EXPECT_LT(seen.g, 120) << side;
        } else {
          EXPECT_GT(seen.g, 150) << side << " " << seen.r << " " << seen.g << " " << seen.b;
        }
      }
    }
  }
}

TEST_F(GuidanceRenderTest, TheTopViewKeepsOneFramingClearOfTheHudWhileTheCarDrivesIn) {
  for (const Shape shape : kShapes) {
    for (const int32_t level : {0, 6}) {
      SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(level));
      Open(shape, level);
      SwitchTo("TopCamera");
      const Transform& top = Camera::main()->transform();
      glm::vec3 framed = top.position();
      int reframed = 0;
      const RectTransform& ring = *engine->Find("Hud/Countdown")->GetComponent<RectTransform>();
      LevelDriver driver(*engine);
      const glm::vec3 start = car->transform().position();
      bool pictured = false;
      for (int i = 0; i < 60 * 20 && !parking->finished(); ++i) {
        driver.Drive();
        Run(1);
        if (!pictured && ring.sceneObject().activeInHierarchy()) {
          Draw("top-" + std::string(shape.name) + "-level" + std::to_string(level));
          pictured = true;
        }
        // Steady: it never moves while the car keeps in view.
        if (glm::length(top.position() - framed) > 1e-3f) {
          ++reframed;
          framed = top.position();
        }
        for (const float x : {-1.4f, 1.4f}) {
          for (const float z : {-2.5f, 2.5f}) {
            const glm::vec2 corner = OnScreen(bay->TransformPoint({x, 0.0f, z}));
            ASSERT_TRUE(Camera::SceneViewport().Contains(corner));
            if (ring.sceneObject().activeInHierarchy()) {
              ASSERT_FALSE(ring.placed().Contains(corner)) << corner.x << " " << corner.y;
            }
          }
        }
        const glm::vec2 at = OnScreen(car->transform().position());
        ASSERT_LT(at.y, HudTopRowBottom()) << i;
      }
      // It drove the way in (the pilot of the tests may stop short of scoring a reverse).
      EXPECT_GT(glm::length(car->transform().position() - start), 5.0f);
      EXPECT_EQ(reframed, 0);
    }
  }
}

TEST_F(GuidanceRenderTest, AnArrowAtTheViewsEdgePointsToABayOffTheScreen) {
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Open(shape);
    SceneObject& arrow = *engine->Find("Hud/BayArrow/Arrow");
    EXPECT_FALSE(arrow.activeSelf());  // the bay lies ahead, in view
    // Turned away to the left of the bay: the bay lies off to the right, behind the view.
    const glm::vec3 from = car->transform().position();
    car->transform().setRotation(bay->rotation() *
                                 glm::angleAxis(glm::radians(-120.0f), glm::vec3(0, 1, 0)));
    car->sceneObject().GetComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
    car->transform().setPosition(from);
    Run(30);
    const RenderedFrame& frame = Draw(std::string("arrow-") + shape.name);
    ASSERT_TRUE(arrow.activeSelf());
    const UiRect& placed = arrow.GetComponent<RectTransform>()->placed();
    const glm::vec2 middle = placed.At({0.5f, 0.5f});
    const Camera::Viewport port = Camera::SceneViewport();
    EXPECT_TRUE(port.Contains(middle));
    EXPECT_GT(middle.x, port.x + port.width * 0.75f) << middle.x;  // toward the right
    const Rgb seen = frame.AtScreen(middle);
    EXPECT_GT(seen.r, 200) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_GT(seen.g, 170);
  }
}

TEST_F(GuidanceRenderTest, TheReverseGuideStartsAtTheRearBumperAndShowsOverTheBay) {
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Open(shape, 6);  // reversing 10 m straight into the bay
    LevelDriver driver(*engine);
    ASSERT_TRUE(driver.reversing());
    // Until the rear bumper is a metre inside the bay.
    const auto rearInBay = [&] {
      const glm::vec3 rear =
          bay->InverseTransformPoint(car->transform().TransformPoint({0, 0, -2.1f}));
      return std::abs(rear.z) < 1.5f;
    };
    for (int i = 0; i < 60 * 30 && !rearInBay(); ++i) {
      driver.Drive();
      Run(1);
    }
    ASSERT_TRUE(rearInBay());
    const RenderedFrame& frame = Draw(std::string("reverse-guide-") + shape.name);
    const SceneObject& lines = *car->sceneObject().Find("GuideLines");
    ASSERT_TRUE(lines.activeSelf());
    // Half a metre behind the bumper, each line is the near colour over the bay's white paint.
    for (const float side : {-0.9f, 0.9f}) {
      const glm::vec3 onLine = car->transform().TransformPoint({side, 0.0f, -2.6f});
      const Rgb seen = frame.At({onLine.x, 0.04f, onLine.z});
      EXPECT_GT(seen.r, 200) << side << ": " << seen.r << " " << seen.g << " " << seen.b;
      EXPECT_LT(seen.g, 120) << side;
    }
    // The dashes begin at the bumper, flat on the ground above the paint; the farthest reach
    // of any dash (or its rim) to the side tells how the lines bend.
    const Transform& frameOfCar = car->transform();
    float nearest = -1e9f;
    const auto across = [&] {
      float most = -1e9f;
      for (size_t i = 0; i < lines.childCount(); ++i) {
        const Transform& piece = lines.child(i)->transform();
        for (const float end : {-0.5f, 0.5f}) {
          const glm::vec3 at = frameOfCar.InverseTransformPoint(piece.TransformPoint({0, 0, end}));
          nearest = std::max(nearest, at.z);
          most = std::max(most, at.x);
        }
        EXPECT_GT(piece.position().y, 0.02f);  // over the bay's paint, 2 cm up at most
        EXPECT_LT(piece.position().y, 0.08f);
      }
      return most;
    };
    const float straight = across();
    EXPECT_NEAR(nearest, -2.1f, 0.08f);  // the hatchback's rear bumper
    // The wheels turned right by the car's own controls, the driving input set aside.
    engine->Find("Controls")->GetComponent<InputSystem>()->setEnabled(false);
    for (int i = 0; i < 30; ++i) {
      car->Move(-0.2f, 1.0f, false);  // still backing, slowly
      Run(1);
    }
    Draw(std::string("reverse-guide-steered-") + shape.name);
    ASSERT_TRUE(lines.activeSelf());
    EXPECT_GT(car->steerAngle(), 10.0f);
    EXPECT_GT(across(), straight + 0.3f);
  }
}

TEST_F(GuidanceRenderTest, TheParkingSensorsShowArcsAtTheBumperFacingTheObstacle) {
  for (const Shape shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Open(shape, 2);  // a barrier just past the bay
    const auto& sensors = *car->sceneObject().GetComponent<ParkingSensors>();
    PlaceOnBay({0.0f, 0.0f});  // its nose a metre and a bit from the barrier
    const auto close = [&] { return sensors.distances()[1] < 1.5f; };  // front, centre
    ASSERT_TRUE(close());
    SwitchTo("TopCamera");
    const RenderedFrame& frame = Draw(std::string("sensors-top-") + shape.name);
    const SceneObject& arcs = *car->sceneObject().Find("SensorArcs");
    ASSERT_EQ(arcs.childCount(), 6u);  // front left, centre, right, then back
    EXPECT_TRUE(arcs.child(1)->activeSelf());
    for (size_t back = 3; back < 6; ++back) EXPECT_FALSE(arcs.child(back)->activeSelf()) << back;
    // The middle of the front centre arc, on the ground ahead of the bumper, in a warning
    // colour (yellow or red: the barrier is well inside the range).
    const glm::vec3 dash = arcs.child(1)->child(4)->transform().position();
    EXPECT_NEAR(car->transform().InverseTransformPoint(dash).z, 2.1f + 0.5f, 0.1f);
    const Rgb seen = frame.At(dash);
    EXPECT_GT(seen.r, 200) << seen.r << " " << seen.g << " " << seen.b;
    EXPECT_LT(seen.b, 90);
    // The HUD's car outline shows the same arc, over the front's middle, in the same colour.
    const SceneObject& outline = *engine->Find("Hud/Sensors");
    ASSERT_TRUE(outline.activeInHierarchy());
    const UiRect& arc = engine->Find("Hud/Sensors/Front1")->GetComponent<RectTransform>()->placed();
    // The arc sweeps 40 degrees clockwise from the top of its own, turned, ring: its middle.
    const Rgb onHud = frame.AtScreen(arc.At({0.644f, 0.895f}));
    EXPECT_GT(onHud.r, 200) << onHud.r << " " << onHud.g << " " << onHud.b;
    EXPECT_LT(onHud.b, 90);
    SwitchTo("ChaseCamera");
    Draw(std::string("sensors-chase-") + shape.name);
  }
}

// Whatever way the bay lies from the start (across the lot, angled, along a kerb, behind a
// wall), the top view shows it on its middle line, below the HUD's top row (the promotion card
// among it) and clear of the countdown ring once the car stands in it; so do the views from
// behind the car.
TEST_F(GuidanceRenderTest, TheCountdownRingNeverCoversTheBay) {
  for (const Shape shape : kShapes) {
    for (const int32_t level : {3, 9, 11, 19, 25}) {
      SCOPED_TRACE(std::string(shape.name) + " level " + std::to_string(level));
      Open(shape, level);
      SwitchTo("TopCamera");
      Run(2);
      PlaceOnBay({0.0f, 0.0f});
      const SceneObject& ring = *engine->Find("Hud/Countdown");
      ASSERT_TRUE(ring.activeInHierarchy());
      Draw("ring-" + std::string(shape.name) + "-level" + std::to_string(level));
      const UiRect& covered = ring.GetComponent<RectTransform>()->placed();
      const float topRow = HudTopRowBottom();
      for (const float x : {-1.4f, 1.4f}) {
        for (const float z : {-2.5f, 2.5f}) {
          const glm::vec2 corner = OnScreen(bay->TransformPoint({x, 0.0f, z}));
          EXPECT_TRUE(Camera::SceneViewport().Contains(corner));
          EXPECT_FALSE(covered.Contains(corner)) << corner.x << " " << corner.y;
          EXPECT_LT(corner.y, topRow);
        }
      }
      // The views behind the car see the bay about it, in the middle, clear of the ring too.
      for (const char* view : {"ChaseCamera", "OrbitCamera"}) {
        SwitchTo(view);
        Run(30);
        Draw("ring-" + std::string(shape.name) + "-level" + std::to_string(level) + "-" + view);
        for (const float x : {-1.4f, 1.4f}) {
          for (const float z : {-2.5f, 2.5f}) {
            const glm::vec2 corner = OnScreen(bay->TransformPoint({x, 0.0f, z}));
            EXPECT_FALSE(covered.Contains(corner)) << view << " " << corner.x << " " << corner.y;
          }
        }
      }
    }
  }
}

}  // namespace
