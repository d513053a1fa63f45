/*
 * Touches the sandbox's obstacles with the car and checks what follows: the collision count, its
 * label, the saved totals, the alarm and the failure menu. The car is normally kinematic, put on a
 * touching spot for one step and then taken away; the tests that drive it make it dynamic first.
 * Failing the level removes the TestParkingSite component, so site may be read only while
 * ManagerPresent() holds; later checks go through the scene or the saved keys.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "state/SavedKeys.h"
#include "support/VehicleSandbox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr glm::vec3 kAway(-40, 0, -40);
constexpr double kStep = 0.02;  // a frame with exactly one physics step

// Where the car, 1.8 m wide and 4.2 m long, just touches each of the sandbox's obstacles.
const std::map<std::string, glm::vec3> kTouching = {
    {"ConeLeft1", {-1.0f, 0, 7.5f}},  {"ConeLeft2", {-1.0f, 0, 10.0f}},
    {"ConeLeft3", {-1.0f, 0, 12.5f}}, {"BarrierEnd", {0, 0, 11.8f}},
    {"ParkedCar", {1.45f, 0, 10.0f}},
};

class ObstacleTest : public VehicleSandbox {
 protected:
  void SetUp() override { Restart(); }

  // A fresh sandbox with the car parked out of the way.
  void Restart() {
    VehicleSandbox::SetUp();
    body->isKinematic = true;  // placed exactly where it touches, and taken away again
    Place(kAway);
    Run(kFrame);
  }

  // The car touches the obstacle for one physics step and leaves.
  void Hit(const std::string& obstacle) {
    // at() throws for a name missing from the table, so a misspelt obstacle fails the test instead
    // of passing without a touch.
    Place(kTouching.at(obstacle));
    engine.Tick(kStep);
    Place(kAway);
    // This step with the car away ends the contact; without it, the next Hit on the same obstacle
    // would continue the old contact instead of starting a new one.
    engine.Tick(kStep);
  }

  bool Shown(const char* path) const { return engine.Find(path)->activeSelf(); }
  // Read through the scene, not through site->label, because the site component is gone once the
  // level has failed.
  const std::string& Label() const {
    return engine.Find("Manager/Count")->GetComponent<Text>()->text();
  }
  bool ManagerPresent() const { return engine.Find("Manager")->GetComponent<TestParkingSite>(); }
};

TEST_F(ObstacleTest, AHitCountsOncePerObstacleWithinItsCoolDown) {
  // Above the three hits counted below, so the level does not fail and take the site away.
  site->collisionLimit = 10;
  Hit("ConeLeft1");
  EXPECT_EQ(site->collisionCount, 1);
  EXPECT_EQ(site->label->text(), "1");
  EXPECT_EQ(keys::TotalCollisions.Get(), 1);
  EXPECT_TRUE(site->alarm->isPlaying());

  // ConeLeft1 is touched again about 1.04 s and 3.12 s after its first hit, so its cool-down has
  // to end between the two.
  Run(1.0);
  Hit("ConeLeft1");  // still cooling down
  EXPECT_EQ(site->collisionCount, 1);
  Hit("ConeLeft2");  // another obstacle has a cool-down of its own
  EXPECT_EQ(site->collisionCount, 2);
  Run(2.0);
  Hit("ConeLeft1");  // three seconds after its first hit
  EXPECT_EQ(site->collisionCount, 3);
  EXPECT_EQ(site->label->text(), "3");
  EXPECT_EQ(keys::TotalCollisions.Get(), 3);
  EXPECT_THAT(steps, IsEmpty());
}

// An attempt already scored, failed or left counts nothing, whichever obstacle is touched.
TEST_F(ObstacleTest, NoObstacleCountsOnceTheAttemptIsOver) {
  // One short of the limit, so a single hit wrongly counted would fail the level and show at once.
  site->collisionCount = site->collisionLimit - 1;
  site->attemptOver = true;
  for (const auto& [obstacle, place] : kTouching) {
    Hit(obstacle);
    ASSERT_TRUE(ManagerPresent()) << obstacle;  // not failed and removed
    EXPECT_EQ(site->collisionCount, site->collisionLimit - 1) << obstacle;
  }
  EXPECT_EQ(keys::TotalCollisions.Get(), 0);
  EXPECT_FALSE(site->alarm->isPlaying());
  EXPECT_FALSE(Shown("Manager/FailedMenu"));
  EXPECT_THAT(steps, IsEmpty());
}

TEST_F(ObstacleTest, DrivingIntoABarrierAndPushingAgainstItIsOneHit) {
  body->isKinematic = false;
  Place({0, 0, 8});
  Drive(0.4f, 0, false, 4.0);
  EXPECT_GT(CarPosition().z, 11.5f);  // at the barrier
  EXPECT_EQ(site->collisionCount, 1);
}

TEST_F(ObstacleTest, AConeDrivenIntoTopplesAndRollsAwayAndCountsOnce) {
  site->collisionLimit = 10;
  SceneObject& cone = *engine.Find("Obstacles/ConeLeft1");
  const glm::vec3 standing = cone.transform().position();
  body->isKinematic = false;
  Place({standing.x, 0, standing.z - 8.0f});
  Drive(1, 0, false, 2.5);
  Drive(0, 0, true, 1.0);
  const Transform& pose = cone.transform();
  // up().y is the cosine of the tilt, so below 0.5 the cone leans more than 60 degrees.
  EXPECT_LT(pose.up().y, 0.5f) << "still standing";
  EXPECT_GT(glm::distance(pose.position(), standing), 1.0f) << "not moved";
  EXPECT_GT(pose.position().y, -0.2f) << "fell through the ground";
  EXPECT_EQ(site->collisionCount, 1);
}

TEST_F(ObstacleTest, TheThirdOrdinaryHitFailsTheLevel) {
  Hit("ConeLeft1");
  Hit("ConeLeft2");
  EXPECT_FALSE(Shown("Manager/FailedMenu"));
  EXPECT_THAT(steps, IsEmpty());

  // Made dynamic so that the kinematic check below can pass only if failing the level stopped the
  // car.
  body->isKinematic = false;
  Place(kTouching.at("ConeLeft3"));
  engine.Tick(kStep);
  EXPECT_EQ(Label(), "3");
  EXPECT_THAT(steps, ElementsAre("StopFinishCheck", "ShowInterstitial", "SaveFuel"));
  EXPECT_TRUE(Shown("Manager/FailedMenu"));
  EXPECT_FALSE(Shown("Manager/Controls"));
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(keys::TotalFailed.Get(), 1);
  EXPECT_EQ(keys::TotalCollisions.Get(), 3);
  EXPECT_FALSE(ManagerPresent());

  Hit("BarrierEnd");  // nothing left to count into
  EXPECT_EQ(keys::TotalCollisions.Get(), 3);
  EXPECT_EQ(keys::TotalFailed.Get(), 1);
}

TEST_F(ObstacleTest, AParkedCarFailsTheLevelAtTheFourthHitOnly) {
  struct Case {
    const char* fourth;
    Journal steps;
  };
  const Case cases[] = {{"ParkedCar", {"StopFinishCheck"}},
                        {"ConeLeft1", {"StopFinishCheck", "ShowInterstitial", "SaveFuel"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fourth);
    // Otherwise the failure saved by the first case would make TotalFailed 2 in the second.
    store.prefs.DeleteAll();
    steps.clear();
    Restart();
    for (int hit = 0; hit < 3; ++hit) {
      Hit("ParkedCar");
      Run(3.0);
    }
    EXPECT_EQ(site->collisionCount, 3);  // at the level's limit, yet not failed
    EXPECT_TRUE(ManagerPresent());
    EXPECT_FALSE(Shown("Manager/FailedMenu"));

    Hit(c.fourth);
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(Shown("Manager/FailedMenu"));
    EXPECT_FALSE(ManagerPresent());
    EXPECT_EQ(keys::TotalFailed.Get(), 1);
  }
}

TEST_F(ObstacleTest, AHitParkedCarFlashesItsLightsAndSoundsItsAlarm) {
  const char* lights[] = {"ParkedCar/AlarmLights/Left", "ParkedCar/AlarmLights/Right"};
  Hit("ParkedCar");
  EXPECT_TRUE(engine.Find("ParkedCar/Siren")->GetComponent<AudioSource>()->isPlaying());
  // More than 20 frames in either state within two seconds tells flashing from a light that is
  // steadily on or off.
  int on = 0, off = 0;
  for (int i = 0; i < Frames(2.0); ++i) {
    Run(kFrame);
    EXPECT_EQ(Shown(lights[0]), Shown(lights[1]));
    (Shown(lights[0]) ? on : off) += 1;
  }
  EXPECT_GT(on, 20);
  EXPECT_GT(off, 20);
  // About 3.5 s after the hit the flashing has ended, with both lights left off.
  Run(1.5);
  EXPECT_FALSE(Shown(lights[0]));
  EXPECT_FALSE(Shown(lights[1]));
}

}  // namespace
