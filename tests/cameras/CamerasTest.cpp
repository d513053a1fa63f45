/*
 * Checks the camera, walking and car-door components by running a headless engine one fixed frame
 * at a time and reading back transforms and public fields. One fixture supplies the store, the
 * engine and the scripted input, and the fixtures derived from it add helpers that build a small
 * scene by hand or load the level. A test queues input or moves an object, then ticks: a component
 * acts on it only when a frame runs, so the number and place of the frames between steps is part
 * of what is tested. Helpers return references or pointers into the engine's scene, which hold
 * only as long as those objects do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "cameras/CameraMouseDrag.h"
#include "cameras/CameraMovement.h"
#include "cameras/CarDoor.h"
#include "cameras/PlayerController.h"
#include "cameras/PlayerFollow.h"
#include "garage/CarGarage.h"
#include "platform/car/CameraSwitcher.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "state/SavedKeys.h"
#include "support/LevelDriver.h"
#include "support/StoreFixture.h"

namespace {

// Expected values below are worked out from this step: 60 frames make one second, and one frame of
// a gravity of 20 adds 20/60 to the falling speed. Changing it changes what those tests measure.
constexpr double kFrame = 1.0 / 60.0;

// A world of its own: ground, a target, a camera, scripted input.
class CameraWorld : public ::testing::Test {
 protected:
  // The reference binds to the engine's own input subsystem, so engine has to be declared before
  // input: members are initialised in the order of their declaration, not in that of this list.
  CameraWorld() : input(engine.GetOrAddSubsystem<Input>()) {}

  // The argument is the height of the surface, not of the box's centre. The box is one unit thick,
  // so its centre goes half a unit lower: a top of 0.3 puts the centre at -0.2 and the underside
  // at -0.7.
  SceneObject& Ground(float top = 0.0f) {
    SceneObject& ground = engine.CreateObject("Ground");
    ground.transform().setPosition({0, top - 0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {200, 1, 200};
    return ground;
  }
  // Each call makes another tagged camera and removes none, so a test that calls this in a loop
  // gathers cameras unless it destroys them itself.
  SceneObject& MainCamera() {
    SceneObject& camera = engine.CreateObject("Camera");
    camera.setTag("MainCamera");
    camera.AddComponent<Camera>();
    return camera;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }

  // Declared ahead of the engine, so the store exists before the engine is built and outlives it
  // when the fixture is torn down.
  TemporaryStore store;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input;
};

// --- Drag orbit ----------------------------------------------------------------------------

class DragOrbit : public CameraWorld {
 protected:
  // No frame runs in here, so a caller can still change limits or angles before the component's
  // first update. The distance is handed over unclamped; that first update brings it within the
  // limits.
  CameraMouseDrag& Orbit(float distance) {
    target = &engine.CreateObject("Target");
    target->transform().setPosition({0, 20, 0});  // far above anything
    SceneObject& camera = MainCamera();
    auto& orbit = camera.AddComponent<CameraMouseDrag>();
    orbit.target = target;
    orbit.distance = distance;
    orbit.canDrag = true;
    return orbit;
  }
  SceneObject* target = nullptr;
};

// Whole turns are taken off only beyond 360: 380 becomes 20 and -380 becomes -20, while exactly
// 360 stays as it is and is clamped to 80, and -360 to -40. A change of the comparison to include
// 360 would turn both into 0 and fail here.
TEST_F(DragOrbit, ClampAngleWrapsWholeTurnsThenClamps) {
  CameraMouseDrag& orbit = Orbit(5);
  struct Case {
    float angle, expected;
  };
  for (const Case c : {Case{20, 20}, Case{100, 80}, Case{-50, -40}, Case{380, 20}, Case{-380, -20},
                       Case{800, 80}, Case{360, 80}, Case{-360, -40}}) {
    EXPECT_FLOAT_EQ(orbit.ClampAngle(c.angle, -40, 80), c.expected) << c.angle;
  }
}

TEST_F(DragOrbit, StartClampsTheDistanceAndSetsTheAngles) {
  struct Case {
    float distance, expected;
  };
  // With the limits left at their defaults, 0 is raised to 5 and 20 lowered to 13, while 8 lies
  // between them and is kept. The angles start at a tilt of 20 and a turn of 0 whatever the
  // distance.
  for (const Case c : {Case{0, 5}, Case{20, 13}, Case{8, 8}}) {
    CameraMouseDrag& orbit = Orbit(c.distance);
    Run(1);
    EXPECT_FLOAT_EQ(orbit.desiredDistance, c.expected);
    EXPECT_FLOAT_EQ(orbit.mouseY, 20);
    EXPECT_FLOAT_EQ(orbit.mouseX, 0);
  }
}

TEST_F(DragOrbit, TheFirstUpdatePlacesTheCameraOnTheOrbitAndLooksAtTheTarget) {
  CameraMouseDrag& orbit = Orbit(10);
  Run(1);
  const glm::vec3 at = orbit.transform().position();
  // The tight tolerance after a single frame shows that the first placement is not smoothed. At a
  // distance of 10 and a tilt of 20 degrees the camera is about 3.4 above the target and 9.4
  // behind it.
  EXPECT_NEAR(glm::length(at - target->transform().position()), 10.0f, 1e-4f);
  EXPECT_GT(at.y, 20.0f);  // tilted 20 degrees above the horizon, behind the target
  EXPECT_LT(at.z, 0.0f);
  // The dot product of two unit vectors is the cosine of the angle between them; 0.9999 allows the
  // aim to be off by about 0.8 degrees.
  EXPECT_GT(glm::dot(orbit.transform().forward(), glm::normalize(glm::vec3(0, 20, 0) - at)),
            0.9999f);
}

// A scroll step is taken from the distance the camera has reached so far, not from the previous
// goal. Steps of 0.5 added to the goal would end at 8.5 after three frames; as the camera still
// lags behind, the goal ends between 8.5 and 9.5.
TEST_F(DragOrbit, RepeatedScrollStepsStartFromTheStillSmoothingDistance) {
  CameraMouseDrag& orbit = Orbit(10);
  Run(1);
  for (int i = 0; i < 3; ++i) {
    input.MouseWheel(1.0f);
    Run(1);
  }
  EXPECT_GT(orbit.desiredDistance, 10.0f - 1.5f);  // less than the sum of the three steps
  EXPECT_LT(orbit.desiredDistance, 10.0f - 0.5f);
}

TEST_F(DragOrbit, EqualLimitsFixTheDistance) {
  CameraMouseDrag& orbit = Orbit(3);
  // Set before the first frame, so the starting distance of 3 is already brought to 7. The scroll
  // is then clamped to the same value and leaves no gap to smooth, which is why the distance can
  // be compared so closely.
  orbit.minDistance = orbit.maxDistance = 7;
  Run(1);
  input.MouseWheel(5.0f);
  Run(10);
  EXPECT_FLOAT_EQ(orbit.distance, 7);
}

// Clearing canDrag freezes the camera altogether, following included. The component stays enabled
// and its frames still run, so the position must come out exactly equal, not merely close.
TEST_F(DragOrbit, OffItNeitherFollowsNorTurns) {
  CameraMouseDrag& orbit = Orbit(5);
  Run(1);
  orbit.canDrag = false;
  const glm::vec3 before = orbit.transform().position();
  target->transform().setPosition({10, 20, 0});
  Run(5);
  EXPECT_EQ(orbit.transform().position(), before);
}

// The target moves 30 units while the component is disabled. One frame after it is enabled again
// the camera must be at full orbit distance from the new place; smoothing on from the old position
// would leave it far off.
TEST_F(DragOrbit, AfterReEnablingItJumpsToTheOrbit) {
  CameraMouseDrag& orbit = Orbit(5);
  Run(1);
  orbit.setEnabled(false);
  target->transform().setPosition({30, 20, 0});
  orbit.setEnabled(true);
  Run(1);
  EXPECT_NEAR(glm::length(orbit.transform().position() - glm::vec3(30, 20, 0)), 5.0f, 1e-4f);
}

TEST_F(DragOrbit, ScrollingWithinTheDeadZoneLeavesTheGoalAndATenthStepsHalfAUnitCloser) {
  struct Case {
    float wheelSteps, goalChange;  // the scroll axis is a tenth of the wheel steps
  };
  // One wheel step is 0.1 on the axis and moves the goal by 0.5, closer for a positive step. A
  // step of 0.15 is only 0.015 on the axis and is ignored. Each case takes a new orbit, so its
  // goal starts from 10 again.
  for (const Case c : {Case{0.15f, 0}, Case{-0.15f, 0}, Case{1, -0.5f}, Case{-1, 0.5f}}) {
    CameraMouseDrag& orbit = Orbit(10);
    Run(1);
    input.MouseWheel(c.wheelSteps);
    Run(1);
    EXPECT_NEAR(orbit.desiredDistance, 10.0f + c.goalChange, 1e-5f) << c.wheelSteps;
  }
}

TEST_F(DragOrbit, DraggingTheTiltStopsAtItsLimits) {
  struct Case {
    float pointerRise, tilt;  // raising the pointer lowers the camera
  };
  // The tilt starts at 20 and changes by half a degree per pixel: a rise of 20 takes off 10 and
  // leaves 10. A rise or fall of 1000 would go far past the range, so it stops at -40 or 80.
  for (const Case c : {Case{1000, -40}, Case{-1000, 80}, Case{20, 10}}) {
    CameraMouseDrag& orbit = Orbit(8);
    // The pointer is brought to its starting place and given a frame before the button goes down.
    // Otherwise the jump from where the previous case left it could count as part of this drag.
    input.MouseMoved({640, 300});
    Run(1);
    input.MouseButton(0, true);
    Run(1);
    input.MouseMoved({640, 300 + c.pointerRise});
    Run(1);
    input.MouseButton(0, false);
    Run(1);
    EXPECT_FLOAT_EQ(orbit.mouseY, c.tilt) << c.pointerRise;
    EXPECT_FLOAT_EQ(orbit.mouseX, 0);
  }
}

// The target is half a unit above the ground and the orbit is level with it, so the camera would
// also be only half a unit up. It has to be lifted to one unit above the surface, for a raised
// ground as well as for one at zero.
TEST_F(DragOrbit, OverGroundCloserThanOneUnitItSitsExactlyOneAbove) {
  for (const float top : {0.0f, 0.3f}) {
    SceneObject& ground = Ground(top);
    CameraMouseDrag& orbit = Orbit(6);
    target->transform().setPosition({0, top + 0.5f, 0});
    orbit.verticalMinAngle = orbit.verticalMaxAngle = 0;  // level with the target
    Run(1);
    const glm::vec3 at = orbit.transform().position();
    // The physics' ray against a box is found by convex casting, good to about a millimetre.
    EXPECT_NEAR(at.y, top + 1.0f, 2e-3f);
    // Only the height is corrected. The camera keeps its full 6 units behind the target on z, so
    // its true distance ends slightly over 6.
    EXPECT_NEAR(at.z, -6.0f, 1e-4f);
    // The next pass builds its own ground, target and camera, and these would disturb its
    // measurement. The target member must not be used again until Orbit has set it anew.
    engine.Destroy(&ground);
    engine.Destroy(target);
    engine.Destroy(&orbit.sceneObject());
    Run(1);
  }
}

// --- Free orbit and pan ---------------------------------------------------------------------

class FreeOrbit : public CameraWorld {
 protected:
  // Inside this fixture and its tests the plain name Camera means this function and hides the
  // component type of the same name. The camera is placed at the same distance as orbitDistance,
  // so the first frame has no gap to close.
  CameraMovement& Camera(float distance) {
    target = &engine.CreateObject("Target");
    SceneObject& camera = MainCamera();
    camera.transform().setPosition({0, 0, -distance});
    auto& movement = camera.AddComponent<CameraMovement>();
    movement.targetObject = target;
    movement.orbitSpeed = 3;
    movement.orbitDistance = distance;
    movement.zoomSpeed = 10;
    movement.panSpeed = 4;
    return movement;
  }
  SceneObject* target = nullptr;
};

// With both keys of a pair held, W prevails over S and A over D. Were they to cancel out, the dot
// product would be near 0, and if the other key won it would be negative, so both mistakes fail.
// The length check shows that orbiting leaves the distance alone.
TEST_F(FreeOrbit, OpposingKeysLetTheFirstOneWin) {
  struct Case {
    KeyCode a, b;
    glm::vec3 way;  // where the camera goes, roughly
  };
  for (const Case c :
       {Case{KeyCode::W, KeyCode::S, {0, 1, 0}}, Case{KeyCode::A, KeyCode::D, {-1, 0, 0}}}) {
    CameraMovement& movement = Camera(10);
    input.KeyDown(c.a);
    input.KeyDown(c.b);
    Run(10);
    input.KeyUp(c.a);
    input.KeyUp(c.b);
    Run(1);
    const glm::vec3 at = movement.transform().position() - target->transform().position();
    EXPECT_GT(glm::dot(at, c.way), 0.4f);
    EXPECT_NEAR(glm::length(at), 10.0f, 1e-3f);
  }
}

TEST_F(FreeOrbit, ZoomingPastZeroComesOutPositive) {
  struct Case {
    float steps, distance;
  };
  // A wheel step is 0.1 on the axis, times the zoomSpeed of 10, so one unit, applied in full
  // within one frame. From 5, three steps give 2, five give 0, with the camera on the aim point
  // itself, and two steps back give 7.
  for (const Case c : {Case{3, 2}, Case{5, 0}, Case{-2, 7}}) {
    CameraMovement& movement = Camera(5);
    input.MouseWheel(c.steps);
    Run(1);
    EXPECT_NEAR(movement.orbitDistance, c.distance, 1e-5f);
    EXPECT_NEAR(glm::length(movement.transform().position() - movement.targetPos), c.distance,
                1e-4f);
  }
}

TEST_F(FreeOrbit, PanningForOneSecondSlidesCameraAndAimByPanSpeed) {
  CameraMovement& movement = Camera(10);
  Run(1);
  input.KeyDown(KeyCode::Q);
  Run(60);
  input.KeyUp(KeyCode::Q);
  // A panSpeed of 4 over 60 frames makes 4 units, towards -x for Q. One frame is worth about
  // 0.067, more than the tolerance, so a single frame lost or counted twice fails. Offset and
  // camera are both checked because they have to move together.
  EXPECT_NEAR(movement.targetPosOffset.x, -4.0f, 0.05f);
  EXPECT_NEAR(movement.transform().position().x, -4.0f, 0.05f);
}

// The camera starts 10 behind the target, which then moves 5 further away. Left where it was, the
// camera would be 15 off; it must be back at 10 within one frame.
TEST_F(FreeOrbit, AMovingTargetDragsTheCameraAtTheSameDistance) {
  CameraMovement& movement = Camera(10);
  Run(1);
  target->transform().setPosition({0, 0, 5});
  Run(1);
  EXPECT_NEAR(glm::length(movement.transform().position() - glm::vec3(0, 0, 5)), 10.0f, 1e-4f);
}

// --- Walking and following ---------------------------------------------------------------------

class Walking : public CameraWorld {
 protected:
  // The capsule is 1.8 high with its centre at 0.9, so its lower end is at the object's origin and
  // the position passed in is where the feet stand.
  PlayerController& Walker(glm::vec3 at = {0, 0, 0}) {
    SceneObject& walker = engine.CreateObject("Walker");
    walker.SetActive(false);  // wakes once the animator knows its parameters
    walker.transform().setPosition(at);
    auto& capsule = walker.AddComponent<CharacterController>();
    capsule.center = {0, 0.9f, 0};
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    auto& animator = walker.AddComponent<Animator>();
    animator.parameters = {"run"};
    auto& player = walker.AddComponent<PlayerController>();
    walker.SetActive(true);
    return player;
  }
};

TEST_F(Walking, OnTheGroundWithoutInputItStandsAndOnlyGravityPushes) {
  Ground();
  MainCamera().transform().setPosition({0, 3, -6});
  PlayerController& player = Walker();
  Run(30);
  EXPECT_FALSE(player.sceneObject().GetComponent<Animator>()->GetBool("run"));
  EXPECT_FLOAT_EQ(player._moveDir.x, 0);
  EXPECT_FLOAT_EQ(player._moveDir.z, 0);
  // Falling speed does not build up while the walker stands: after 30 frames only one frame's
  // share of gravity is there, about -0.33. If it were not reset on the ground it would have
  // reached -10.
  EXPECT_NEAR(player._moveDir.y, -20.0f / 60.0f, 1e-4f);
}

TEST_F(Walking, FullForwardInputWalksAtFiveUnitsPerSecondWithoutTurning) {
  Ground();
  MainCamera().transform().setPosition({0, 3, -6});
  PlayerController& player = Walker();
  Run(5);
  // The stick's Y axis is negative when pushed forward. The ten frames after this keep the start
  // of the walk out of the measured second.
  input.SetGamepadAxis(GamepadAxis::LeftY, -1.0f);
  Run(10);
  const glm::vec3 start = player.transform().position();
  Run(60);
  const glm::vec3 walked = player.transform().position() - start;
  EXPECT_NEAR(walked.z, 5.0f, 0.05f);
  EXPECT_NEAR(walked.x, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(glm::vec2(player._moveDir.x, player._moveDir.z)), 5.0f, 1e-4f);
  EXPECT_TRUE(player.sceneObject().GetComponent<Animator>()->GetBool("run"));
}

TEST_F(Walking, ItTurnsFasterTheFartherTheInputIsOff) {
  struct Case {
    GamepadAxis axis;
    float value;
    float degreesPerSecond;  // atan2 of the offset × 240
  };
  Ground();
  MainCamera().transform().setPosition({0, 3, -6});
  PlayerController& player = Walker();
  Run(5);
  // The input's angle off the walker's heading, in radians, scales the turning rate. Sideways it
  // is half of pi, and times 240 gives 377 degrees a second; straight back it is pi, which gives
  // 754. In the single frame measured that is about 6.3 and 12.6 degrees.
  for (const Case c : {Case{GamepadAxis::LeftX, 1, 377.0f}, Case{GamepadAxis::LeftY, 1, 754.0f}}) {
    // Facing forward again for each case; the turn left over from the first would otherwise change
    // the offset the second one is measured at.
    player.transform().setRotation(glm::quat(1, 0, 0, 0));
    const glm::quat before = player.transform().rotation();
    input.SetGamepadAxis(c.axis, c.value);
    Run(1);
    const float turned =
        glm::degrees(glm::angle(glm::inverse(before) * player.transform().rotation()));
    EXPECT_NEAR(turned * 60.0f, c.degreesPerSecond, 1.0f) << c.degreesPerSecond;
    input.SetGamepadAxis(c.axis, 0);
  }
}

TEST_F(Walking, OffALedgeItKeepsItsSpeedAndFallsFasterEachSecond) {
  SceneObject& ledge = engine.CreateObject("Ledge");
  ledge.transform().setPosition({0, -0.5f, -2});
  ledge.AddComponent<BoxCollider>().size = {10, 1, 4};  // ends at z = 0
  MainCamera().transform().setPosition({0, 3, -8});
  PlayerController& player = Walker({0, 0, -1});
  player.Speed = 5;
  input.SetGamepadAxis(GamepadAxis::LeftY, -1.0f);
  // Standing, the vertical speed stays near -0.33, so falling below -1 shows that the walker has
  // really left the ledge. The limit of 120 frames ends the loop if it never does, and the checks
  // below then fail.
  for (int i = 0; i < 120 && player._moveDir.y > -1.0f; ++i) Run(1);
  const glm::vec3 start = player._moveDir;
  Run(60);
  EXPECT_NEAR(player._moveDir.z, start.z, 1e-4f);
  EXPECT_NEAR(start.z, 5.0f, 0.01f);
  EXPECT_NEAR(player._moveDir.y - start.y, -20.0f, 0.01f);
}

TEST_F(Walking, TheFollowCameraCoversHalfTheGapEachLateUpdate) {
  SceneObject& player = engine.CreateObject("Player");
  SceneObject& camera = MainCamera();
  camera.transform().setPosition({0, 4, -6});
  auto& follow = camera.AddComponent<PlayerFollow>();
  follow.PlayerTransform = &player;
  Run(1);
  player.transform().setPosition({8, 0, 0});
  const glm::vec3 goal = glm::vec3(8, 0, 0) + follow._cameraOffset;
  float gap = glm::length(goal - camera.transform().position());
  for (int i = 0; i < 4; ++i) {
    Run(1);
    const float now = glm::length(goal - camera.transform().position());
    EXPECT_LT(now, gap * 0.6f);
    gap = now;
  }
  EXPECT_GT(glm::dot(camera.transform().forward(),
                     glm::normalize(glm::vec3(8, 0, 0) - camera.transform().position())),
            0.9999f);
}

// --- The level's cameras ----------------------------------------------------------------------

class LevelCameras : public CameraWorld {
 protected:
  // May be called more than once in a test. Loading the scene again replaces its objects, so the
  // switcher is looked up afresh, and references a test took before the call must not be used
  // after it.
  void Load() {
    keys::CarFuel.Set(100);
    ASSERT_TRUE(engine.LoadSceneNow("Day_Scene"));
    Run(60);  // the fade clears
    switcher = engine.FindObjectOfType<CameraSwitcher>();
    ASSERT_NE(switcher, nullptr);
  }
  // Presses the camera button until `name` is the view.
  void SwitchTo(std::string_view name) {
    // Bounded by the number of cameras, so a name that is not among them goes round once and fails
    // at the check below instead of looping for ever.
    for (size_t i = 0; i < switcher->cameras.size() && MainName() != name; ++i) {
      switcher->NextCam();
      Run(1);
    }
    ASSERT_EQ(MainName(), name);
  }
  std::string MainName() const {
    const Camera* camera = Camera::main();
    return camera ? camera->sceneObject().name() : "";
  }
  // Returns how far a drag of 60 pixels to the right changes the orbit's turn. Move, press, drag
  // and release each get their own frame, so that the press is seen before the movement. The
  // starting point matters: a press that lands on a widget does not turn the camera.
  float DragTurn(CameraMouseDrag& orbit, glm::vec2 from = {900, 500}) {
    const float before = orbit.mouseX;
    input.MouseMoved(from);
    Run(1);
    input.MouseButton(0, true);
    Run(1);
    input.MouseMoved(from + glm::vec2(60, 0));
    Run(1);
    input.MouseButton(0, false);
    Run(1);
    return orbit.mouseX - before;
  }
  CameraSwitcher* switcher = nullptr;
};

// The same drag is made before and after switching to the orbit camera, so only the choice of view
// can account for the difference. Switching away has to clear canDrag again, or dragging would go
// on turning a camera nobody sees.
TEST_F(LevelCameras, DraggingTurnsTheOrbitCameraOnlyWhileItIsTheView) {
  Load();
  CameraMouseDrag& orbit = *engine.Find("OrbitCamera")->GetComponent<CameraMouseDrag>();
  EXPECT_FALSE(orbit.canDrag);
  EXPECT_FLOAT_EQ(DragTurn(orbit), 0);
  SwitchTo("OrbitCamera");
  EXPECT_TRUE(orbit.canDrag);
  EXPECT_GT(DragTurn(orbit), 10.0f);
  const glm::vec3 car = engine.Find("Car")->transform().position();
  EXPECT_GT(
      glm::dot(orbit.transform().forward(), glm::normalize(car - orbit.transform().position())),
      0.999f);
  SwitchTo("ChaseCamera");
  EXPECT_FALSE(orbit.canDrag);
}

TEST_F(LevelCameras, ADragThatStartsOnAWidgetLeavesTheOrbitCameraAlone) {
  Load();
  engine.Find("Controls/OnScreen")->SetActive(true);  // the touch controls, as on a phone
  Run(2);
  SceneObject& wheel = *engine.Find("Controls/OnScreen/Wheel");
  ASSERT_TRUE(wheel.activeInHierarchy());
  SwitchTo("OrbitCamera");
  CameraMouseDrag& orbit = *engine.Find("OrbitCamera")->GetComponent<CameraMouseDrag>();
  // The orbit camera is the view here, as in the test above where a drag does turn it. What
  // differs is where the press lands, and that alone must keep the turn at exactly 0.
  EXPECT_FLOAT_EQ(DragTurn(orbit, {170, 250}), 0);  // the steering wheel's centre
}

TEST_F(LevelCameras, TheTopViewHoldsTheCarAndTheBayWhileTheCarDrives) {
  Load();
  SwitchTo("TopCamera");
  const LevelDriver::Bay bay = LevelDriver::ActiveBay(engine);
  LevelDriver driver(engine, bay);
  const Transform& car = engine.Find("Car")->transform();
  const glm::vec3 start = car.position();
  for (int frame = 0; frame < 60 * 8; ++frame) {
    // The driver sets its controls before the tick that applies them. The loop covers eight
    // seconds, and the view is checked after each frame, so even a brief loss of the car or the
    // bay is caught.
    driver.Drive();
    Run(1);
    const Camera& top = *Camera::main();
    for (const glm::vec3 point : {car.position(), bay.centre}) {
      const glm::vec3 screen = top.WorldToScreenPoint(point);
      // Checked first because x and y only mean something for a point in front of the camera; one
      // behind it could still project to within the screen.
      ASSERT_GT(screen.z, 0.0f) << frame;
      ASSERT_GE(screen.x, 0.0f) << frame;
      ASSERT_LE(screen.x, static_cast<float>(Screen::width())) << frame;
      ASSERT_GE(screen.y, 0.0f) << frame;
      ASSERT_LE(screen.y, static_cast<float>(Screen::height())) << frame;
    }
  }
  EXPECT_GT(glm::length(car.position() - start), 3.0f);  // it did drive
}

// Every garage car fills the chase view alike: the van, the tallest, no more than the hatchback
// the view was set for (its roof as high on the screen, its tail as wide).
TEST_F(LevelCameras, TheChaseViewStandsBackForABiggerCar) {
  const auto share = [&](int32_t garageCar) {
    // The saved choice has to be written before Load, since the car is set up as the level loads.
    // The car is marked as owned as well as selected.
    store.prefs.SetInt(car_garage::CarKey(garageCar), car_garage::kOwned);
    store.prefs.SetInt("SelectedCar", garageCar);
    Load();
    SwitchTo("ChaseCamera");
    const Camera& chase = *Camera::main();
    const SceneObject& car = *engine.Find("Car");
    float top = 0.0f, width = 0.0f;
    for (const auto* box : {car.Find("Body")->GetComponent<BoxCollider>(),
                            car.Find("Cabin")->GetComponent<BoxCollider>()}) {
      const Transform& at = box->transform();
      const glm::vec3 half = box->size * 0.5f;
      // The upper corner gives the height of the box on the screen. The width is taken between the
      // two lower corners at -z, the car's tail, which faces the chase camera. The larger result
      // of body and cabin counts.
      top = std::max(top, chase.WorldToScreenPoint(at.TransformPoint(box->center + half)).y);
      const float left = chase.WorldToScreenPoint(at.TransformPoint(box->center - half)).x;
      const float right = chase
                              .WorldToScreenPoint(at.TransformPoint(
                                  box->center + glm::vec3(half.x, -half.y, -half.z)))
                              .x;
      width = std::max(width, std::abs(right - left));
    }
    // Fractions of the screen rather than pixels, so the two cars are compared by how much of the
    // view they fill.
    return glm::vec2(width / Screen::width(), top / Screen::height());
  };
  const glm::vec2 hatchback = share(0);
  const glm::vec2 van = share(3);
  EXPECT_LT(van.x, hatchback.x * 1.05f) << van.x << " " << hatchback.x;
  EXPECT_LT(van.y, hatchback.y * 1.05f) << van.y << " " << hatchback.y;
}

// The top view's framing holds still; a car that leaves it (40 m off to the side) is taken in
// again at once, in one step, and the view holds still there.
TEST_F(LevelCameras, TheTopViewStepsOutOnceForACarThatLeavesIt) {
  Load();
  SwitchTo("TopCamera");
  const Transform& top = Camera::main()->transform();
  Run(5);
  const glm::vec3 framed = top.position();
  Run(5);
  EXPECT_LT(glm::length(top.position() - framed), 1e-4f);
  Transform& car = engine.Find("Car")->transform();
  // The offset is turned by the car's rotation, so the car goes 40 to its own right, whichever way
  // it is parked.
  car.setPosition(car.position() + car.rotation() * glm::vec3(40.0f, 0.0f, 0.0f));
  Run(1);
  const glm::vec3 out = top.position();
  EXPECT_GT(glm::length(out - framed), 1.0f);
  for (const glm::vec3 point : {car.position(), LevelDriver::ActiveBay(engine).centre}) {
    const glm::vec3 seen = Camera::main()->WorldToScreenPoint(point);
    // Tested against the scene's viewport, which is stricter than merely being on the screen if
    // the scene is drawn in only part of it.
    EXPECT_TRUE(Camera::SceneViewport().Contains(glm::vec2(seen))) << seen.x << " " << seen.y;
  }
  Run(10);
  EXPECT_LT(glm::length(top.position() - out), 1e-4f);
}

TEST_F(LevelCameras, TheChosenViewSurvivesAReload) {
  Load();
  SwitchTo("BumperCamera");
  // Kept as an index rather than a pointer, because the reload replaces the camera objects. Index
  // and name are both compared afterwards, so the switcher's record and the camera really in use
  // have to agree.
  const size_t chosen = switcher->current();
  Load();
  EXPECT_EQ(switcher->current(), chosen);
  EXPECT_EQ(MainName(), "BumperCamera");
}

// --- The lot -------------------------------------------------------------------------------

TEST_F(CameraWorld, InTheLotTheWalkerGetsIntoTheCarAndOutAgain) {
  ASSERT_TRUE(engine.LoadSceneNow("Lot"));
  Run(2);
  CarDoor& door = *engine.FindObjectOfType<CarDoor>();
  SceneObject& player = *engine.Find("Player");
  EXPECT_FALSE(door.driving());
  EXPECT_TRUE(engine.Find("LotHud/Door")->activeSelf());  // the walker starts at the door
  // One key does both: at the door it seats the walker, and in the car it lets him out. Seating
  // hides the player object and changes the main camera, and getting out must undo both.
  input.Tap(KeyCode::F);
  Run(1);
  EXPECT_TRUE(door.driving());
  EXPECT_FALSE(player.activeSelf());
  EXPECT_EQ(Camera::main()->sceneObject().name(), "Main Camera");
  input.Tap(KeyCode::F);
  Run(1);
  EXPECT_FALSE(door.driving());
  EXPECT_TRUE(player.activeSelf());
  EXPECT_EQ(Camera::main()->sceneObject().name(), "Follow Camera");
  // Walked away from the door, F does nothing.
  player.transform().setPosition({-20, 0, -20});
  Run(1);
  input.Tap(KeyCode::F);
  Run(1);
  EXPECT_FALSE(door.driving());
  EXPECT_FALSE(engine.Find("LotHud/Door")->activeSelf());
}

TEST_F(CameraWorld, InTheLotTheScreenStickWalksAndGivesWayToTheCarsControlsWhileDriving) {
  ASSERT_TRUE(engine.LoadSceneNow("Lot"));
  Run(2);
  SceneObject& stick = *engine.Find("LotHud/Stick");
  SceneObject& wheel = *engine.Find("SandboxView/Hud/Wheel");
  EXPECT_TRUE(stick.activeSelf());
  EXPECT_FALSE(wheel.activeSelf());
  const Transform& player = engine.Find("Player")->transform();
  const glm::vec3 start = player.position();
  // The finger goes down on the centre of the stick as it is laid out on the screen, so the later
  // movement is its whole deflection. Screen y grows upwards: 200 pixels more y is forward, and
  // the axis stops at 1.
  const glm::vec2 centre = stick.GetComponent<RectTransform>()->placed().At({0.5f, 0.5f});
  input.FingerDown(1, centre);
  Run(1);
  input.FingerMoved(1, centre + glm::vec2(0.0f, 200.0f));  // past full deflection: up
  Run(60);
  EXPECT_GT(glm::length(player.position() - start), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  input.FingerUp(1, centre);
  Run(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

  // The walk took the player more than 2 units away, and the seat is only within reach at the
  // door. The frame that follows lets the door notice him there before the seat is toggled.
  engine.Find("Player")->transform().setPosition(start);  // back at the driver's door
  Run(1);
  engine.FindObjectOfType<CarDoor>()->ToggleSeat();
  Run(1);
  EXPECT_FALSE(stick.activeSelf());
  EXPECT_TRUE(wheel.activeSelf());
}

}  // namespace
