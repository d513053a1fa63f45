#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "level/InputSystem.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "state/SavedKeys.h"
#include "support/FramesUntil.h"
#include "support/Journal.h"
#include "support/PilotDriver.h"
#include "support/PlayerControls.h"
#include "support/RenderWindow.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 30;
constexpr int kLookFrom = 2 * 60;  // frames into the drive: on the way
constexpr int kLookBy = 8 * 60;
const std::string kOnScreen = "Controls/OnScreen/";

// The first levels of the day scene as a player on a phone sees them while driving them with
// the on-screen controls: the car in view, and the pedals drawn where the thumb presses them
// (nothing drawn over them). Each picture is kept where PARKING_TEST_PICTURES says.
TEST(PlaythroughRenderTest, EveryFirstLevelShowsTheCarAndThePedalsWhileItIsDrivenByTouch) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  for (int32_t level = 0; level < 6; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    TemporaryStore store;
    LogLines quiet;
    keys::LevelID.Set(level);
    keys::CarFuel.Set(100);
    RenderWindow view("Parking play-through render test", false);
    ASSERT_TRUE(view.open()) << "no GL 3.3 window on this display";
    Engine& engine = view.engine();
    ASSERT_TRUE(engine.LoadSceneNow("Day_Scene"));
    for (int i = 0; i < kSettleFrames; ++i) TickWhenRead(engine, kFrame);
    PilotDriver driver(engine);
    const InputSystem& input = *engine.Find("Controls")->GetComponent<InputSystem>();
    // The picture at a moment with the throttle pressed and the wheel turned, if the way turns.
    const auto telling = [&] { return input.motor() != 0.0f && std::abs(input.steering()) > 0.1f; };
    for (int i = 0; i < kLookBy && !(i >= kLookFrom && telling()); ++i) {
      ASSERT_TRUE(driver.Drive(static_cast<float>(kFrame)));
      TickWhenRead(engine, kFrame);
    }
    const RenderedFrame& frame = view.Draw();
    frame.Keep(("playthrough-touch-level" + std::to_string(level)).c_str());

    const Rgb throttle = frame.AtScreen(PlayerControls::PointOn(engine, kOnScreen + "Throttle"));
    EXPECT_GT(throttle.g, throttle.r + 60) << throttle.r << " " << throttle.g << " " << throttle.b;
    const Rgb brake = frame.AtScreen(PlayerControls::PointOn(engine, kOnScreen + "Brake"));
    EXPECT_GT(brake.r, brake.g + 60) << brake.r << " " << brake.g << " " << brake.b;
    const Transform& car = engine.FindObjectOfType<CarController>()->transform();
    const Rgb body = frame.At(car.TransformPoint({0.0f, 0.9f, -1.6f}));
    EXPECT_GT(body.r, body.g + 80) << body.r << " " << body.g << " " << body.b;
    driver.LetGo();
  }
}

}  // namespace
