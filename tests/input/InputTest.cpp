/*
 * Feeds made-up device events to an Input and checks what game code reads back, mostly through its
 * static getters. An event takes effect at the next engine tick, so the tests send events, run
 * Frame and then look. Held state lasts from frame to frame, while presses, releases, pointer
 * movement and the wheel show only in the frame that polled them. Frame's length matters wherever
 * the result depends on time, as with smoothed axes and repeated menu steps. Each test gets its
 * own Engine and Input, so no key stays down from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  // The order of these members matters: the engine is built from the folder's path and the input
  // from the engine, and destruction runs the other way, so the folder outlives the engine.
  TempDir assets;
  Engine engine{assets.path()};
  Input& input = engine.GetOrAddSubsystem<Input>();

  void Frame(double seconds = 0.1) { engine.Tick(seconds); }
};

TEST_F(InputTest, KeysAreHeldAndPressedOnlyInTheirFrame) {
  input.KeyDown(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  input.KeyUp(KeyCode::Space);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
}

// The key is up at both polls, so comparing its state from frame to frame would miss the tap. Both
// edges must be kept until the poll and then show in the same frame.
TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenAsPressed) {
  input.Tap(KeyCode::R);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
}

// Leaving the window lets go of what was held and is reported for one frame, even when the player
// is back before that frame runs (a page hidden and shown again between two frames).
TEST_F(InputTest, ALostFocusLetsGoOfTheKeysAndIsReportedForOneFrame) {
  input.KeyDown(KeyCode::UpArrow);
  Frame();
  ASSERT_FALSE(Input::FocusLost());
  input.FocusLostNow();
  Frame();
  EXPECT_TRUE(Input::FocusLost());
  // No KeyUp was sent, so the release can only come from the lost focus.
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  Frame();
  EXPECT_FALSE(Input::FocusLost());
}

TEST_F(InputTest, KeyboardAxesAreSmoothedAndSnapWhenReversed) {
  input.KeyDown(KeyCode::RightArrow);
  Frame(0.1);
  // The axis moves at 3 per second, so 0.1 s gives 0.3, while the raw axis jumps straight to 1.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // Another 0.3 s would bring it to 1.2; it stops at 1.
  Frame(0.3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  input.KeyUp(KeyCode::RightArrow);
  input.KeyDown(KeyCode::A);
  // Without the snap to zero the axis would still be at 1 - 0.3 = 0.7 here.
  Frame(0.1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);  // through zero at once
  input.KeyUp(KeyCode::A);
  // With no key held it returns to zero at the same rate: -0.3 + 0.05 * 3 = -0.15.
  Frame(0.05);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);  // falls back gradually
}

TEST_F(InputTest, VerticalFollowsWAndSAndTheStickWithADeadZone) {
  input.KeyDown(KeyCode::S);
  Frame(1.0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
  input.KeyUp(KeyCode::S);
  // A full second lets the smoothed axis settle at zero, which takes a third of a second from -1,
  // so the stick is read alone below.
  Frame(1.0);
  input.SetGamepadAxis(GamepadAxis::LeftY, -0.6f);  // pushed forward
  Frame();
  // The stick's Y is negative when pushed forward, so its sign is turned. The value is neither
  // smoothed, which would give 0.3 after this frame, nor rescaled for the dead zone.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
  input.SetGamepadAxis(GamepadAxis::LeftY, -0.1f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  input.SetGamepadAxis(GamepadAxis::LeftX, 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

// The driving keys the game sets move the axes in place of W/A/S/D; the arrows always do.
TEST_F(InputTest, TheDrivingKeysTheGameSetsMoveTheAxesBesideTheArrows) {
  // The order is forward, back, left, right, as the cases below show. W and A are then expected to
  // leave the axes at zero.
  input.SetDriveKeys({KeyCode::I, KeyCode::K, KeyCode::J, KeyCode::L});
  const struct {
    KeyCode key;
    const char* axis;
    float value;
  } cases[] = {
      {KeyCode::I, "Vertical", 1.0f},       {KeyCode::K, "Vertical", -1.0f},
      {KeyCode::J, "Horizontal", -1.0f},    {KeyCode::L, "Horizontal", 1.0f},
      {KeyCode::UpArrow, "Vertical", 1.0f}, {KeyCode::LeftArrow, "Horizontal", -1.0f},
      {KeyCode::W, "Vertical", 0.0f},       {KeyCode::A, "Horizontal", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    input.KeyDown(c.key);
    Frame(1.0);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.value);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.value);
    input.KeyUp(c.key);
    // Lets the axis fall back to zero, so that the next case does not start from this one's value.
    Frame(1.0);
  }
}

TEST_F(InputTest, TheFirstKeyDownIsTheOneBeingChosenAndEveryKeyKeepsItsName) {
  EXPECT_EQ(input.FirstKeyDown(), KeyCode::None);
  // Both keys go down before the same poll, and the one sent first is the answer.
  input.Tap(KeyCode::K);
  input.KeyDown(KeyCode::F5);
  Frame();
  EXPECT_EQ(input.FirstKeyDown(), KeyCode::K);
  Frame();
  EXPECT_EQ(input.FirstKeyDown(), KeyCode::None);  // F5 is held, not pressed again
  EXPECT_EQ(input.KeyLabel(KeyCode::LeftShift), "Left Shift");
  // Stays set for the loop below, where it would label every key "Z". The names still have to
  // match there, so KeyName must not depend on the labeler.
  input.SetKeyLabeler([](KeyCode) { return std::string("Z"); });
  EXPECT_EQ(input.KeyLabel(KeyCode::W), "Z");
  for (size_t k = 1; k < kKeyCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    EXPECT_FALSE(KeyName(key).empty()) << k;
    // The round trip also fails if two keys share a name, since KeyNamed can return only one of
    // them.
    EXPECT_EQ(KeyNamed(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyNamed("Hyper"), KeyCode::None);
}

TEST_F(InputTest, GamepadButtonsActAsTheGamesKeys) {
  input.SetGamepadButton(GamepadButton::South, true);
  input.SetGamepadButton(GamepadButton::West, true);
  input.SetGamepadButton(GamepadButton::North, true);
  input.SetGamepadButton(GamepadButton::Start, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, PadButtonsReadThemselvesAndEastIsNoKey) {
  input.SetGamepadButton(GamepadButton::East, true);
  input.SetGamepadButton(GamepadButton::DPadUp, true);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown(GamepadButton::East));
  EXPECT_TRUE(Input::GetButton(GamepadButton::DPadUp));
  // Start is the button that acts as Escape, so a press of East must not be taken for it.
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetButtonDown(GamepadButton::East));
  EXPECT_TRUE(Input::GetButton(GamepadButton::East));
  input.SetGamepadButton(GamepadButton::East, false);
  Frame();
  EXPECT_FALSE(Input::GetButton(GamepadButton::East));
}

// Held to the right for 16 frames of 1/16 s with the game paused: a step on the press, then after
// 0.4 s, then every 0.12 s (the next frame at or after each time).
class NavigationRepeatTest : public InputTest,
                             public ::testing::WithParamInterface<void (*)(Input&, bool)> {};

TEST_P(NavigationRepeatTest, StepsOnThePressThenRepeatInRealTime) {
  // Game time stands still, so the repeats below must be timed by the real length of the frames.
  engine.clock().timeScale = 0.0f;
  GetParam()(input, true);
  std::vector<int> steps;
  for (int frame = 1; frame <= 16; ++frame) {
    Frame(1.0 / 16.0);
    if (input.navigationStep() == NavigationStep::Right) steps.push_back(frame);
    EXPECT_NE(input.navigationStep(), NavigationStep::Left);
  }
  // Frame 8 comes 7/16 = 0.4375 s after the press, the first at or past 0.4 s. From there two
  // frames, 0.125 s, are the fewest that cover 0.12 s.
  EXPECT_EQ(steps, (std::vector<int>{1, 8, 10, 12, 14, 16}));
  GetParam()(input, false);
  Frame(1.0 / 16.0);
  EXPECT_EQ(input.navigationStep(), NavigationStep::None);
}

// Each function presses or releases "right" on one source. They capture nothing, as they must to
// convert to the plain function pointer the test takes. The stick is let go at 0.3, not at the
// centre.
INSTANTIATE_TEST_SUITE_P(
    ArrowDPadAndStick, NavigationRepeatTest,
    ::testing::Values(
        [](Input& in, bool down) {
          down ? in.KeyDown(KeyCode::RightArrow) : in.KeyUp(KeyCode::RightArrow);
        },
        [](Input& in, bool down) { in.SetGamepadButton(GamepadButton::DPadRight, down); },
        [](Input& in, bool down) { in.SetGamepadAxis(GamepadAxis::LeftX, down ? 0.7f : 0.3f); }));

// Which source the player pressed last, as of the frame's poll: a held key or stick counts once,
// when pressed or pushed out of its dead zone, and the pad's button is the pad's, not its key's.
TEST_F(InputTest, TheLatestPressOfEachSourceIsNumberedAtThePoll) {
  // The source with the highest press number, or Count while all are still zero, since a number
  // must be above zero to be chosen.
  auto latest = [&] {
    InputSource found = InputSource::Count;
    uint64_t best = 0;
    for (InputSource source :
         {InputSource::Finger, InputSource::Mouse, InputSource::Keyboard, InputSource::Gamepad}) {
      if (input.lastPress(source) > best) {
        best = input.lastPress(source);
        found = source;
      }
    }
    return found;
  };
  Frame();
  EXPECT_EQ(latest(), InputSource::Count);  // nothing pressed yet
  input.FingerDown(1, {10.0f, 10.0f});
  EXPECT_EQ(latest(), InputSource::Count);  // not before the poll
  Frame();
  EXPECT_EQ(latest(), InputSource::Finger);
  input.KeyDown(KeyCode::UpArrow);
  // Sent after the key, so the finger would come out as the latest if a move counted as a press.
  input.FingerMoved(1, {20.0f, 10.0f});
  Frame();
  EXPECT_EQ(latest(), InputSource::Keyboard);
  input.MouseButton(0, true);
  Frame();
  EXPECT_EQ(latest(), InputSource::Mouse);
  input.SetGamepadButton(GamepadButton::South, true);
  Frame();
  EXPECT_EQ(latest(), InputSource::Gamepad);
  // A new finger makes Finger the latest again; otherwise Gamepad would still be the answer from
  // the button above, and the small stick movement would prove nothing.
  input.FingerUp(1, {20.0f, 10.0f});
  input.FingerDown(2, {20.0f, 10.0f});
  Frame();
  input.SetGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
  Frame();
  EXPECT_EQ(latest(), InputSource::Finger);
  input.SetGamepadAxis(GamepadAxis::LeftX, 0.8f);
  Frame();
  EXPECT_EQ(latest(), InputSource::Gamepad);
  input.FingerUp(2, {20.0f, 10.0f});
  input.FingerDown(3, {20.0f, 10.0f});
  input.SetGamepadAxis(GamepadAxis::LeftX, 0.9f);  // still out: no new press
  Frame();
  EXPECT_EQ(latest(), InputSource::Finger);
  EXPECT_FALSE(input.touchOnlyDevice());
}

TEST_F(InputTest, PointerAxesAndWheelCountThisFrameOnly) {
  // Gives the next move a known starting point, so that its difference is (30, -10).
  input.MouseMoved({100, 100});
  Frame();
  input.MouseMoved({130, 90});
  input.MouseWheel(2);
  Frame();
  // A tenth per unit moved: 30 gives 3 and -10 gives -1. The wheel has the same scale, 2 notches
  // giving 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TheMouseIsOneTouchWithPhaseAndMovement) {
  input.MouseMoved({10, 20});
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  input.MouseButton(0, true);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 20));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  input.MouseMoved({16, 12});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The movement since the last frame: (16 - 10, 12 - 20).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(6, -8));
  EXPECT_TRUE(Input::GetMouseButton(0));
  input.MouseButton(0, false);
  Frame();
  // A lifted touch stays in the list for the frame that reports Ended and is gone in the next. The
  // ASSERT keeps GetTouch from being called on an empty list.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The device's ids 77 and 78 become 0 and 1. Finger 78 is down and up before the first poll, but a
// touch has one phase per frame, so Ended waits for the second frame, unlike a tapped key's two
// edges. The third frame leaves only finger 77.
TEST_F(InputTest, FingersGetTheirOwnIdsAndAQuickTapShowsBothPhases) {
  input.FingerDown(77, {1, 1});
  input.FingerDown(78, {2, 2});
  input.FingerUp(78, {2, 2});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, AccelerationIsWhatTheDeviceOrTheTestSets) {
  input.SetAcceleration({0.5f, 0.0f, -0.8f});
  Frame();
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f);
}

}  // namespace
