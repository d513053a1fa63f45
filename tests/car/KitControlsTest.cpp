/*
 * Checks the on-screen steering wheel, the camera switcher and the finish screen's helper, each as
 * a component on a bare engine with no scene loaded. The wheel is driven by pointer positions
 * computed on a circle, and time passes in fixed ticks, which makes its return to the centre
 * predictable to the step. The other tests call the component directly and look at which objects
 * are active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level/FinishScreen.h"
#include "platform/car/CameraSwitcher.h"
#include "platform/car/SteeringWheel.h"
#include "platform/engine/Engine.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"
#include "support/VehicleTestSite.h"

namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 0.02;

class KitControlsTest : public ::testing::Test {
 protected:
  TempDir assets;
  // Declared after `assets`, whose path it takes, so the folder is created first and destroyed
  // last.
  Engine engine{assets.path()};
};

// A point on a circle of radius 100 about `centre`, `degrees` clockwise from straight up.
glm::vec2 Clock(const glm::vec2& centre, float degrees) {
  // Sine on x and cosine on y put 0 degrees at the top and 90 at the right, with y pointing up.
  const float r = glm::radians(degrees);
  return centre + 100.0f * glm::vec2(std::sin(r), std::cos(r));
}

TEST_F(KitControlsTest, TheSteeringWheelFollowsTheDragAroundItsCentreWithinItsLimit) {
  auto& wheel = engine.CreateObject("Wheel").AddComponent<SteeringWheel>();
  const glm::vec2 centre(400, 300);
  struct Case {
    float to;  // degrees clockwise the pointer is dragged to, in small steps
    float value;
  };
  // Past half a turn the angle keeps growing instead of wrapping; it stops at the maximum (200).
  const Case cases[] = {{50, 0.25f}, {-100, -0.5f}, {190, 0.95f}, {300, 1.0f}, {-300, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    wheel.Release();
    // Two seconds at 300 degrees per second covers 600 degrees, more than the 200 the wheel can be
    // turned, so each case starts from zero.
    for (int i = 0; i < 100; ++i) engine.Tick(kFrame);  // back to the centre
    ASSERT_EQ(wheel.GetClampedValue(), 0.0f);
    wheel.Press(Clock(centre, 0), centre);
    const int steps = 60;
    // The longest drag, 300 degrees, moves 5 degrees a step; steps far below half a turn leave no
    // doubt about the direction. The expected value is the angle over 200, clamped: 50 gives 0.25
    // and 300 gives 1.
    for (int i = 1; i <= steps; ++i) wheel.DragTo(Clock(centre, c.to * i / steps));
    EXPECT_NEAR(wheel.GetClampedValue(), c.value, 1e-4f);
    engine.Tick(kFrame);  // held: it stays
    EXPECT_NEAR(wheel.GetClampedValue(), c.value, 1e-4f);
  }
}

TEST_F(KitControlsTest, ALetGoSteeringWheelReturnsSmoothlyToTheCentre) {
  auto& wheel = engine.CreateObject("Wheel").AddComponent<SteeringWheel>();
  const glm::vec2 centre(0, 0);
  wheel.Press(Clock(centre, 0), centre);
  for (int i = 1; i <= 30; ++i) wheel.DragTo(Clock(centre, -4.0f * i));  // 120 degrees left
  wheel.Release();
  std::vector<float> angles;
  for (int i = 0; i < 25; ++i) {
    engine.Tick(kFrame);
    angles.push_back(wheel.angle());
  }
  // 300 degrees per second: 6 degrees a step, never past the centre.
  EXPECT_NEAR(angles[0], -120.0f + 6.0f, 1e-3f);
  EXPECT_NEAR(angles[9], -60.0f, 1e-3f);
  // 120 degrees at 6 a step takes 20 steps, so index 19 is the first at rest, and exactly zero
  // because the last step must not overshoot.
  EXPECT_EQ(angles[19], 0.0f);
  EXPECT_EQ(angles.back(), 0.0f);
}

TEST_F(KitControlsTest, TheCameraSwitcherCyclesOneActiveCameraAndWraps) {
  auto& switcher = engine.CreateObject("Cameras").AddComponent<CameraSwitcher>();
  std::vector<SceneObject*> cameras;
  for (const char* name : {"Follow", "Top", "Driver"}) {
    cameras.push_back(&engine.CreateObject(name));
    switcher.cameras.push_back(cameras.back());
  }
  // Follow and Top are still active here, so the first switch must also turn Follow off, not just
  // turn Top on.
  cameras[2]->SetActive(false);
  engine.Tick(kFrame);
  auto active = [&] {
    std::vector<bool> shown;
    for (SceneObject* camera : cameras) shown.push_back(camera->activeSelf());
    return shown;
  };
  switcher.NextCam();
  EXPECT_THAT(active(), ElementsAre(false, true, false));
  switcher.NextCam();
  EXPECT_THAT(active(), ElementsAre(false, false, true));
  switcher.NextCam();
  EXPECT_THAT(active(), ElementsAre(true, false, false));
  // With switching disabled the call must leave Follow showing rather than move on to Top.
  switcher.canSwitch = false;
  switcher.NextCam();
  EXPECT_THAT(active(), ElementsAre(true, false, false));
}

TEST_F(KitControlsTest, TheFinishScreenShowsAndHidesTheHelper) {
  TemporaryStore store;
  Journal steps;
  // Nothing here hands the hint to the screen, so the site is added first and a frame runs before
  // the screen is asked to show it.
  TestParkingSite& site = AddTestParkingSite(engine, steps);
  auto& screen = engine.CreateObject("FinishMenu").AddComponent<FinishScreen>();
  engine.Tick(kFrame);
  screen.ShowHelper();
  EXPECT_TRUE(site.hint->activeSelf());
  screen.HideHelper();
  EXPECT_FALSE(site.hint->activeSelf());
}

}  // namespace
