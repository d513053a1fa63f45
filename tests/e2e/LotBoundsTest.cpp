#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/ParkingManager.h"
#include "platform/car/CarController.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongWhile = 40.0;  // seconds held at the edge
// Inside the lot's walls and buildings, in metres of world x and z.
constexpr float kLeft = -28.1f, kRight = 28.1f, kNear = -24.1f, kFar = 48.0f;

// Where a run starts and which way it heads on the ground (degrees from +z toward +x).
struct Heading {
  const char* name;
  glm::vec2 start;
  float degrees;
};

bool Inside(glm::vec3 p, float margin) {
  return p.x > kLeft + margin && p.x < kRight - margin && p.z > kNear + margin &&
         p.z < kFar - margin;
}

// The main camera looks at something of the lot (the ground, a wall, a building), not at sky.
bool SeesTheLot(Engine& engine) {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  RaycastHit hit;
  const Transform& view = camera->transform();
  return PhysicsWorld::Of(engine).Raycast(view.position(), view.forward(), 120.0f, hit) &&
         std::abs(hit.point.x) < 60.0f && hit.point.z > -60.0f && hit.point.z < 80.0f;
}

class LotBoundsTest : public ::testing::TestWithParam<Heading> {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
};

// Full throttle at the edge of the dusk level scene's lot for a long while: the car stays inside,
// upright, in view, stops without coming back off what holds it and counts no hit.
using CarAtTheEdge = LotBoundsTest;

TEST_P(CarAtTheEdge, StaysInsideAndStopsGentlyWithNoHitCounted) {
  const Heading& heading = GetParam();
  keys::LevelID.Set(0);
  keys::CarFuel.Set(100);
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
  Ref<ParkingManager> parking = engine.FindWithTag("Manager")->GetComponent<ParkingManager>();
  parking->timeLimit = false;
  CarController& car = *engine.FindObjectOfType<CarController>();
  Rigidbody& body = *car.sceneObject().GetComponent<Rigidbody>();
  car.transform().setPosition({heading.start.x, 0.05f, heading.start.y});
  car.transform().setRotation(glm::angleAxis(glm::radians(heading.degrees), glm::vec3(0, 1, 0)));
  body.setVelocity(glm::vec3(0.0f));
  const glm::vec2 ahead(std::sin(glm::radians(heading.degrees)),
                        std::cos(glm::radians(heading.degrees)));
  input.KeyDown(KeyCode::UpArrow);
  // Slowing over a quarter of a second: a kerb's jolt under the wheels is not the car stopping.
  constexpr int kWindow = 15;
  std::vector<float> speeds;
  float fastest = 0.0f, hardestStop = 0.0f, backwards = 0.0f;
  for (int i = 0; i < kLongWhile / kFrame; ++i) {
    engine.Tick(kFrame);
    const glm::vec3 v = body.velocity();
    const float along = glm::dot(glm::vec2(v.x, v.z), ahead);
    speeds.push_back(along);
    fastest = std::max(fastest, along);
    backwards = std::max(backwards, -along);
    if (speeds.size() > kWindow) {
      const float slowing = speeds[speeds.size() - 1 - kWindow] - along;
      hardestStop = std::max(hardestStop, slowing / static_cast<float>(kWindow * kFrame));
    }
    const glm::vec3 at = car.transform().position();
    ASSERT_TRUE(Inside(at, 0.8f)) << "at " << at.x << ", " << at.z << " after " << i * kFrame;
    ASSERT_GT(at.y, -0.3f);
  }
  EXPECT_GT(fastest, 3.0f);                       // it did get going
  EXPECT_GT(car.transform().up().y, 0.95f);       // on its wheels
  EXPECT_LT(backwards, 0.3f);                     // no bounce back
  EXPECT_LT(hardestStop, 5.0f);                   // m/s²: braking, not a crash
  EXPECT_LT(glm::length(body.velocity()), 0.3f);  // standing at the edge
  // A car's reach short of it (2.3 m from the hatchback's origin to its corners): never touching.
  EXPECT_TRUE(Inside(car.transform().position(), 2.3f));
  ASSERT_TRUE(parking);
  EXPECT_EQ(parking->CollisionCount, 0);
  EXPECT_EQ(keys::TotalCollisions.Get(), 0);
  EXPECT_TRUE(SeesTheLot(engine));
}

INSTANTIATE_TEST_SUITE_P(WhereNothingShowsTheEdge, CarAtTheEdge,
                         ::testing::Values(Heading{"West", {-10.0f, -14.0f}, -90.0f},
                                           Heading{"FarLeftCorner", {-16.0f, 36.0f}, -45.0f},
                                           Heading{"FarRightCorner", {8.0f, 30.0f}, 50.0f},
                                           Heading{"NearRightCorner", {16.0f, -21.0f}, 90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walking at the edge of the walking lot for a long while: the walls, the buildings and the
// limits between them hold the walker, and the follow camera still shows the lot.
struct Walk {
  const char* name;
  glm::vec2 start;
  std::vector<KeyCode> keys;
};

class WalkerAtTheEdge : public ::testing::TestWithParam<Walk> {
 protected:
  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  Input& input = engine.GetOrAddSubsystem<Input>();
};

TEST_P(WalkerAtTheEdge, StaysInTheLotAndInView) {
  const Walk& walk = GetParam();
  ASSERT_TRUE(engine.LoadSceneNow("Lot"));
  for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
  SceneObject& walker = *engine.Find("Player");
  walker.transform().setPosition({walk.start.x, 0.0f, walk.start.y});
  for (int i = 0; i < 60; ++i) engine.Tick(kFrame);  // the camera catches up
  for (KeyCode key : walk.keys) input.KeyDown(key);
  float farthest = 0.0f;
  for (int i = 0; i < kLongWhile / kFrame; ++i) {
    engine.Tick(kFrame);
    const glm::vec3 at = walker.transform().position();
    farthest = std::max(farthest, glm::length(glm::vec2(at.x, at.z) - walk.start));
    ASSERT_TRUE(Inside(at, 0.2f)) << "at " << at.x << ", " << at.z << " after " << i * kFrame;
    ASSERT_GT(at.y, -0.5f);
  }
  EXPECT_GT(farthest, 5.0f);
  EXPECT_TRUE(SeesTheLot(engine));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, WalkerAtTheEdge,
    ::testing::Values(Walk{"Ahead", {-3, -8}, {KeyCode::UpArrow}},
                      Walk{"Back", {-3, -8}, {KeyCode::DownArrow}},
                      Walk{"Left", {-3, -8}, {KeyCode::LeftArrow}},
                      Walk{"Right", {-3, -8}, {KeyCode::RightArrow}},
                      Walk{"AheadLeft", {-3, -8}, {KeyCode::UpArrow, KeyCode::LeftArrow}},
                      Walk{"AheadRight", {-3, -8}, {KeyCode::UpArrow, KeyCode::RightArrow}},
                      Walk{"FarLeftCorner", {-22, 40}, {KeyCode::UpArrow, KeyCode::LeftArrow}},
                      Walk{"FarRightCorner", {22, 42}, {KeyCode::UpArrow, KeyCode::RightArrow}},
                      Walk{"NearRightCorner", {24, -20}, {KeyCode::DownArrow, KeyCode::RightArrow}},
                      Walk{"NearLeft", {-20, -10}, {KeyCode::LeftArrow}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
