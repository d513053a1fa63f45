#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "garage/CarGarage.h"
#include "platform/car/CarShape.h"
#include "platform/parking/BayCornerTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempDir.h"
#include "support/VehicleSandbox.h"

namespace {

using ::testing::ElementsAreArray;

using Flags = std::array<bool, 6>;  // t0 … t3, tFront, tBack

// The real car standing at rest in the sandbox's real bay.
class BayTest : public VehicleSandbox {
 protected:
  // Puts the car at `offset` from the bay's centre (x across, z along), turned by `yaw`.
  void Park(glm::vec3 offset, float yaw = 0.0f) {
    Place(Bay().position + offset, yaw);
    Run(0.5);
  }
};

TEST_F(BayTest, AllSixFlagsHoldExactlyWhenTheCarStandsInsideFacingTheRightWay) {
  struct Case {
    const char* what;
    glm::vec3 offset;
    float yaw;
    Flags flags;
  };
  const Case cases[] = {
      {"fully inside", {0, 0, 0}, 0, {1, 1, 1, 1, 1, 1}},
      {"inside, a little off the centre", {0.25f, 0, 0.1f}, 3, {1, 1, 1, 1, 1, 1}},
      {"the back across the back line", {0, 0, -0.45f}, 0, {1, 1, 1, 1, 0, 1}},
      {"the front across the front line", {0, 0, 0.45f}, 0, {1, 1, 1, 1, 1, 0}},
      {"facing the wrong way", {0, 0, 0}, 180, {1, 1, 1, 1, 0, 0}},
      {"half across the right line", {1.0f, 0, 0}, 0, {0, 1, 0, 1, 1, 1}},
      {"outside", {0, 0, -8}, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Park(c.offset, c.yaw);
    EXPECT_THAT(site->flags, ElementsAreArray(c.flags));
  }
}

// One rule for every bay and every car: the car is accepted exactly while its outline lies inside
// the painted lines. The lines are read from the bay's own line objects, so what is drawn is what
// counts; the garage's bigger cars have less room, not more.
class BayRuleTest : public BayTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    store.prefs.SetInt(car_garage::CarKey(GetParam()), car_garage::kOwned);
    store.prefs.SetInt("SelectedCar", GetParam());
    BayTest::SetUp();
  }
};

TEST_P(BayRuleTest, TheCarIsAcceptedJustInsideEachLineAndNotJustAcrossIt) {
  const CarShape car = CarShape::Of(*controller);
  const SceneObject& lines = *engine.Find("Bay/Lines");
  const auto inner = [&](const char* line, int axis, float towardCentre) {
    const Transform& t = lines.Find(line)->transform();
    return t.localPosition()[axis] + towardCentre * t.localScale()[axis] * 0.5f;
  };
  const float left = inner("Left", 0, 1), right = inner("Right", 0, -1);
  const float front = inner("Front", 2, -1), back = inner("Back", 2, 1);
  constexpr float kHair = 0.03f;  // metres inside or across
  struct Case {
    const char* what;
    glm::vec3 offset;
    bool accepted;
  };
  const Case cases[] = {
      {"just inside the left line", {left + car.halfWidth + kHair, 0, 0}, true},
      {"just across the left line", {left + car.halfWidth - kHair, 0, 0}, false},
      {"just inside the right line", {right - car.halfWidth - kHair, 0, 0}, true},
      {"just across the right line", {right - car.halfWidth + kHair, 0, 0}, false},
      {"just inside the front line", {0, 0, front - car.front - kHair}, true},
      {"just across the front line", {0, 0, front - car.front + kHair}, false},
      {"just inside the back line", {0, 0, back - car.back + kHair}, true},
      {"just across the back line", {0, 0, back - car.back - kHair}, false},
      {"in a corner, inside both lines",
       {left + car.halfWidth + kHair, 0, front - car.front - kHair},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Park(c.offset);
    EXPECT_EQ(site->holdsCar(), c.accepted);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCar, BayRuleTest,
                         ::testing::Range(0, static_cast<int32_t>(car_catalogue::Cars().size())));

TEST_F(BayTest, FlagsClearAsTheCarDrivesOut) {
  Park({0, 0, 0});
  ASSERT_TRUE(site->holdsCar());
  Drive(-1, 0, false, 3.0);
  EXPECT_THAT(site->flags, ElementsAreArray(Flags{}));
}

// One corner trigger and a body made of two "Player" boxes side by side, moved through it.
class CornerTest : public ::testing::Test {
 protected:
  TemporaryStore store;
  TempDir assets;
  Journal steps;
  Engine engine{assets.path()};
  TestParkingSite& site = AddTestParkingSite(engine, steps);

  BayCornerTrigger& Corner(int32_t number) {
    SceneObject& corner = engine.CreateObject("Corner");
    corner.AddComponent<BoxCollider>().isTrigger = true;
    auto& trigger = corner.AddComponent<BayCornerTrigger>();
    trigger.tNum = number;
    return trigger;
  }

  // Two unit boxes 1.5 m apart along x, tagged `tag`, on a kinematic body at `x`.
  SceneObject& Car(const std::string& tag, float x) {
    SceneObject& car = engine.CreateObject("Car");
    car.transform().setLocalPosition({x, 0, 0});
    for (const float offset : {-0.75f, 0.75f}) {
      auto part = std::make_unique<SceneObject>("Part");
      part->setTag(tag);
      part->transform().setLocalPosition({offset, 0, 0});
      part->AddComponent<BoxCollider>();
      car.AddChild(std::move(part));
    }
    car.AddComponent<Rigidbody>().isKinematic = true;
    return car;
  }
};

TEST_F(CornerTest, CornersOneToFourSetTheirFlagForTheCarsBodyOrTrailer) {
  struct Case {
    int32_t tNum;
    const char* tag;
    Flags flags;
  };
  const Case cases[] = {{1, "Player", {1, 0, 0, 0, 0, 0}},
                        {2, "Player", {0, 1, 0, 0, 0, 0}},
                        {3, "Trailer", {0, 0, 1, 0, 0, 0}},
                        {4, "Player", {0, 0, 0, 1, 0, 0}},
                        {0, "Player", {}},
                        {5, "Player", {}},
                        {1, "Front", {}},
                        {1, "Untagged", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tNum) + " " + c.tag);
    site.flags = {};
    BayCornerTrigger& corner = Corner(c.tNum);
    SceneObject& car = Car(c.tag, 0.75f);
    engine.Tick(0.02);
    EXPECT_THAT(site.flags, ElementsAreArray(c.flags));
    engine.Destroy(&car);
    engine.Destroy(&corner.sceneObject());
    engine.Tick(0.02);
  }
}

// The body counts as inside while any of its colliders is: one box leaving does not clear the
// flag for a single step while the other is still in.
TEST_F(CornerTest, OneOfTwoBodyCollidersLeavingKeepsTheFlag) {
  Corner(1);
  SceneObject& car = Car("Player", -0.75f);  // the right box in the corner
  std::vector<bool> seen;
  // The right box leaves first; its exit comes after the left box's stay in the same step.
  for (float x = -0.75f; x < 3.0f; x += 0.05f) {
    car.transform().setLocalPosition({x, 0, 0});
    engine.Tick(0.02);
    seen.push_back(site.flags[0]);
  }
  // Inside from the first step until the right box is gone too, never off in between.
  const auto firstOff = std::find(seen.begin(), seen.end(), false);
  ASSERT_NE(firstOff, seen.end());
  EXPECT_GT(firstOff - seen.begin(), 40);  // both boxes crossed the corner meanwhile
  EXPECT_TRUE(std::all_of(seen.begin(), firstOff, [](bool b) { return b; }));
  EXPECT_TRUE(std::none_of(firstOff, seen.end(), [](bool b) { return b; }));
}

}  // namespace
