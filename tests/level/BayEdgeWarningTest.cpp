#include <gtest/gtest.h>

#include <string>

#include "level/BayEdgeWarning.h"
#include "level/ParkingManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "state/SavedKeys.h"
#include "support/Journal.h"
#include "support/StoreFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The shipped dusk scene's first level, its car set down on and about the bay through real
// physics: the bay's own triggers decide whether the car is partly in, the warning strips say
// over which line.
class BayEdgeWarningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keys::CarFuel.Set(100);
    ASSERT_TRUE(engine.LoadSceneNow("Game"));
    car = engine.Find("Car");
    bay = &engine.Find("Levels/Level0/Bay")->transform();
    warnings = engine.Find("Levels/Level0/Bay/Warnings");
    ASSERT_NE(warnings, nullptr);
    Run(30);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  // At rest, `offset` metres off the bay's middle (its x, z) and turned `yaw` degrees from its
  // facing.
  void Place(glm::vec2 offset, float yaw) {
    const glm::vec3 at = bay->TransformPoint({offset.x, 0.0f, offset.y});
    car->transform().setPosition({at.x, car->transform().position().y, at.z});
    car->transform().setRotation(bay->rotation() *
                                 glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    auto* body = car->GetComponent<Rigidbody>();
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    Run(20);
  }
  std::string Lit() const {
    std::string lit;
    for (const char* side : {"Left", "Right", "Front", "Back"}) {
      if (warnings->Find(side)->activeSelf()) lit += lit.empty() ? side : std::string("+") + side;
    }
    return lit;
  }

  TemporaryStore store;
  LogLines quiet;
  Engine engine{PARKING_ASSETS_DIR};
  SceneObject* car = nullptr;
  const Transform* bay = nullptr;
  SceneObject* warnings = nullptr;
};

TEST_F(BayEdgeWarningTest, TheStripsOverTheLinesTheCarReachesAcrossLightWhileItIsPartlyIn) {
  EXPECT_EQ(Lit(), "");  // at the start, 12 m off: nothing to correct yet
  struct Case {
    glm::vec2 offset;
    float yaw;
    const char* lit;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, 0.0f, ""},  // in: the bay holds it, green
      {{0.5f, 0.0f}, 0.0f, "Right"},
      {{-0.6f, 0.3f}, 0.0f, "Left"},
      {{0.0f, 0.8f}, 0.0f, "Front"},
      {{0.0f, -1.0f}, 0.0f, "Back"},
      {{0.55f, 0.6f}, 0.0f, "Right+Front"},  // over a corner: both its lines
      {{0.3f, 0.0f}, 12.0f, "Right"},        // askew: its front corner over the line
      {{0.3f, 0.0f}, -12.0f, "Right"},       // its rear corner
      {{0.0f, 9.0f}, 0.0f, ""},              // past the bay, clear of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y) + " at " +
                 std::to_string(c.yaw));
    Place(c.offset, c.yaw);
    EXPECT_EQ(Lit(), c.lit);
  }
}

TEST_F(BayEdgeWarningTest, NothingLightsOnceTheLevelIsScored) {
  Place({0.0f, 0.0f}, 0.0f);
  Run(60 * 5);                // four seconds in the bay score it
  Place({0.5f, 0.0f}, 0.0f);  // the car is frozen, but were it moved across a line
  EXPECT_EQ(Lit(), "");
}

}  // namespace
