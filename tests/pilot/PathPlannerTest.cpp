/*
 * Checks route planning as plain geometry, with no engine or physics running. Goals are poses of
 * the car's origin, while path points hold a pose of its axle, so the helpers convert with
 * kCar.OriginOf before they compare or test for clearance. The planner tests check the plan's
 * status before they look at its path, as a failed plan carries an empty one. The DubinsWays and
 * PlannedPath tests work on axle poses directly and need neither a lot nor a planner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/pilot/DubinsWays.h"
#include "platform/pilot/PathPlanner.h"

namespace {

constexpr float kPi = 3.14159265f;

float Degrees(float d) {
  return d * kPi / 180.0f;
}

// The shipped car's outline and steering: 1.8 x 4.2 m, 2.6 m between the axles, 35 degrees.
const CarShape kCar{};

// The last path point is an axle pose, so it is moved back to the car's origin before it is held
// against the goal. The yaw tolerance of 0.02 is in radians, a little over one degree. An empty
// path ends this helper at once, but the calling test carries on.
void ExpectEndsOn(const PlannedPath& path, const CarPose& goalOrigin) {
  ASSERT_FALSE(path.empty());
  const CarPose end = kCar.OriginOf(path.points().back().axle);
  EXPECT_NEAR(end.x, goalOrigin.x, 0.03f);
  EXPECT_NEAR(end.z, goalOrigin.z, 0.03f);
  EXPECT_NEAR(AngleBetween(end.yaw, goalOrigin.yaw), 0.0f, 0.02f);
}

// Every point of the path keeps the car clear of the lot's outlines.
void ExpectClear(const PathPlanner& planner, const LotMap& lot, const PlannedPath& path) {
  for (const PathPoint& point : path.points()) {
    // Stops at the first point that touches something, so a bad path gives one message with its
    // place instead of one for each point after it.
    ASSERT_TRUE(planner.Clear(lot, kCar.OriginOf(point.axle), 0.0f))
        << "at " << point.axle.x << ", " << point.axle.z;
  }
}

// Box takes half sizes: 0.9 and 2.1 make a car of 1.8 x 4.2 m, the same size as kCar. The yaw is
// in radians.
GroundOutline ParkedCarAt(float x, float z, float yaw = 0.0f) {
  return GroundOutline::Box({x, z}, {0.9f, 2.1f}, yaw);
}

TEST(PathPlanner, AStraightBayAheadIsOneForwardStretchOfItsDistance) {
  const PathPlanner planner(kCar);
  const CarPose goal{0, 12, 0};
  const PlanResult plan = planner.Plan(LotMap{}, {0, 0, 0}, goal);
  ASSERT_EQ(plan.status, PlanStatus::Found);
  EXPECT_NEAR(plan.path.length(), 12.0f, 0.05f);
  // The car counts as starting in forward gear, so driving straight ahead has no change, while the
  // next test's single backward stretch already counts as one.
  EXPECT_EQ(plan.path.gearChanges(), 0);
  for (const PathPoint& point : plan.path.points()) EXPECT_FALSE(point.reverse);
  ExpectEndsOn(plan.path, goal);
}

TEST(PathPlanner, ABayBehindTheCarIsReachedBackwards) {
  const PathPlanner planner(kCar);
  const CarPose goal{0, -10, 0};
  const PlanResult plan = planner.Plan(LotMap{}, {0, 0, 0}, goal);
  ASSERT_EQ(plan.status, PlanStatus::Found);
  EXPECT_NEAR(plan.path.length(), 10.0f, 0.05f);
  EXPECT_EQ(plan.path.gearChanges(), 1);  // into reverse
  EXPECT_TRUE(plan.path.points().back().reverse);
  ExpectEndsOn(plan.path, goal);
}

TEST(PathPlanner, AParallelGapIsEnteredBackwardsAndThePathKeepsClear) {
  LotMap lot;
  // The neighbours' centres lie at z = 7.9 and 20.1. With 2.1 m of car on either side of each
  // centre, the free gap runs from 10.0 to 18.0, which is 8 m for a car of 4.2 m.
  lot.Add(ParkedCarAt(3.0f, 14.0f - 6.1f));
  lot.Add(ParkedCarAt(3.0f, 14.0f + 6.1f));
  lot.Add(GroundOutline::Box({4.75f, 14.0f}, {0.15f, 12.0f}, 0.0f));  // the kerb
  const PathPlanner planner(kCar);
  const CarPose goal{3.0f, 14.0f, 0.0f};
  const PlanResult plan = planner.Plan(lot, {0, 0, 0}, goal);
  ASSERT_EQ(plan.status, PlanStatus::Found) << PlanStatusText(plan.status);
  EXPECT_GE(plan.path.gearChanges(), 1);
  bool reversed = false;
  for (const PathPoint& point : plan.path.points()) reversed |= point.reverse;
  EXPECT_TRUE(reversed);  // forwards into that gap is impossible
  ExpectEndsOn(plan.path, goal);
  ExpectClear(planner, lot, plan.path);
}

TEST(PathPlanner, ABlockedBayGivesAClearResultWithinItsBounds) {
  PathPlanner::Settings bounded;
  bounded.maxNodes = 3000;
  const PathPlanner planner(kCar, bounded);
  {
    LotMap lot;
    lot.Add(ParkedCarAt(0.0f, 12.0f));  // someone parked in it
    EXPECT_EQ(planner.Plan(lot, {0, 0, 0}, {0, 12, 0}).status, PlanStatus::GoalBlocked);
  }
  {
    // Free, but walled in on every side.
    LotMap lot;
    // The inner faces leave a pen from -1.6 to 1.6 in x and from 9.0 to 15.0 in z. The car at the
    // goal fills -0.9 to 0.9 and 9.9 to 14.1, so the goal itself is free and the search has to
    // find out that nothing leads there. The side walls overlap the end walls, which closes the
    // corners.
    for (const auto& [centre, half] : {std::pair{glm::vec2(0, 15.2f), glm::vec2(2, 0.2f)},
                                       {{0, 8.8f}, {2, 0.2f}},
                                       {{-1.8f, 12}, {0.2f, 3.4f}},
                                       {{1.8f, 12}, {0.2f, 3.4f}}}) {
      lot.Add(GroundOutline::Box(centre, half, 0.0f));
    }
    const PlanResult plan = planner.Plan(lot, {0, 0, 0}, {0, 12, 0});
    // Either answer is right: the search may run out of places to try or reach its node bound
    // first.
    EXPECT_TRUE(plan.status == PlanStatus::NoPath || plan.status == PlanStatus::OutOfBudget)
        << PlanStatusText(plan.status);
    EXPECT_LE(plan.nodes, 2 * bounded.maxNodes);  // each way round stops at its bound
    EXPECT_TRUE(plan.path.empty());
  }
}

TEST(PathPlanner, TheSameLotGivesTheSamePathEveryTime) {
  LotMap lot;
  lot.Add(ParkedCarAt(5.5f, 9.0f, -kPi / 2));
  lot.Add(ParkedCarAt(5.5f, 15.0f, -kPi / 2));
  const PathPlanner planner(kCar);
  const CarPose goal{5.5f, 12.0f, -kPi / 2};
  const PlanResult first = planner.Plan(lot, {0, -2, 0}, goal);
  const PlanResult second = planner.Plan(lot, {0, -2, 0}, goal);
  ASSERT_EQ(first.status, PlanStatus::Found);
  // Equal sizes have to be asserted first, since the loop uses the first path's count to index
  // both. The values are then compared exactly, because the plan must repeat to the bit and not
  // just closely.
  ASSERT_EQ(first.path.points().size(), second.path.points().size());
  for (size_t i = 0; i < first.path.points().size(); ++i) {
    EXPECT_EQ(first.path.points()[i].axle.x, second.path.points()[i].axle.x);
    EXPECT_EQ(first.path.points()[i].axle.z, second.path.points()[i].axle.z);
    EXPECT_EQ(first.path.points()[i].reverse, second.path.points()[i].reverse);
  }
}

TEST(DubinsWays, EveryWayFoundEndsOnTheGoalShortestFirst) {
  const struct {
    CarPose from, to;
  } cases[] = {
      {{0, 0, 0}, {0, 10, 0}},
      {{0, 0, 0}, {3, 12, 0}},
      {{0, 0, 0}, {-7, 12, Degrees(-90)}},
      {{0, 0, 0}, {0, -6, Degrees(180)}},
      {{1, 2, Degrees(30)}, {-4, -3, Degrees(200)}},
  };
  for (const auto& c : cases) {
    for (bool reverse : {false, true}) {
      const auto ways = DubinsWays::Between(c.from, c.to, 4.5f, reverse);
      ASSERT_FALSE(ways.empty());
      // ShortestLength has to agree with the head of the sorted list, so that a caller wanting
      // just the distance gets the same answer as one that takes the ways.
      EXPECT_NEAR(DubinsWays::ShortestLength(c.from, c.to, 4.5f, reverse), ways[0].length, 1e-3f);
      for (size_t i = 0; i < ways.size(); ++i) {
        if (i > 0) {
          EXPECT_LE(ways[i - 1].length, ways[i].length);
        }
        // Lays the way out as points from the start pose, which shows that its stored length and
        // its shape belong together.
        const PlannedPath path = DubinsWays::Points(c.from, ways[i]);
        EXPECT_NEAR(path.points().back().axle.x, c.to.x, 0.02f);
        EXPECT_NEAR(path.points().back().axle.z, c.to.z, 0.02f);
        EXPECT_NEAR(path.length(), ways[i].length, 1e-3f);
      }
    }
  }
}

TEST(PlannedPath, ReversedDrivesTheSameWayBackInTheOtherGear) {
  PlannedPath path;
  path.Start({0, 0, 0});
  path.Drive(0.2f, 3.0f, false);
  path.Drive(0.0f, 2.0f, true);
  const PlannedPath back = path.Reversed();
  ASSERT_EQ(back.points().size(), path.points().size());
  EXPECT_FLOAT_EQ(back.length(), path.length());
  EXPECT_EQ(back.points().front().axle.x, path.points().back().axle.x);
  // A point carries the gear and curvature of the step that leads to it, not of the step that
  // leaves it. Reversing therefore has to move them to the neighbouring point as well as turn the
  // order round.
  EXPECT_FALSE(back.points()[1].reverse);  // the backwards stretch, now forwards
  EXPECT_TRUE(back.points().back().reverse);
  // Driving each step of the reversed path lands on its next point.
  for (size_t i = 1; i < back.points().size(); ++i) {
    const PathPoint& from = back.points()[i - 1];
    const PathPoint& to = back.points()[i];
    // The straight distance between neighbours is used as the driven length. On a curve it is
    // slightly short, which the tolerance below allows for.
    const float step = glm::length(to.axle.at() - from.axle.at());
    const CarPose reached = PlannedPath::Along(from.axle, to.curvature, step, to.reverse);
    EXPECT_NEAR(reached.x, to.axle.x, 2e-3f);
    EXPECT_NEAR(reached.z, to.axle.z, 2e-3f);
  }
}

// Forwards 6 m up the z axis, then backwards 4 m down it again: the backing up passes over the
// same ground facing the same way, and a car there has not reached it yet.
TEST(PlannedPath, LocateFindsTheCarOnlyNearItsWayAndAlongTheStretchItIsOn) {
  PlannedPath path;
  path.Start({0, 0, 0});
  path.Drive(0.0f, 6.0f, false);
  path.Drive(0.0f, 4.0f, true);
  struct Case {
    CarPose axle;
    size_t from;
    bool found;
    float at;  // metres along the way where it is found
  };
  const Case cases[] = {
      {{0.3f, 2.0f, 0.0f}, 0, true, 2.0f},          // a little to the side
      {{1.2f, 2.0f, 0.0f}, 0, false, 0.0f},         // beside it
      {{0.0f, 2.0f, Degrees(40)}, 0, false, 0.0f},  // turned away from it
      {{0.0f, 2.0f, 0.0f}, 30, true, 10.0f},        // backing up over the same ground
      {{0.0f, 5.0f, 0.0f}, 100, false, 0.0f},       // driven back past the end
  };
  for (const Case& c : cases) {
    // The limits are 0.8 m and 25 degrees: 0.3 m to the side is found, while 1.2 m or a turn of 40
    // degrees is not. The search starts at c.from, which settles which pass over the same ground
    // is meant. At z = 2 the forward pass is 2 m along, but from point 30 the match is the end of
    // the backing stretch, 6 + 4 = 10 m along.
    const std::optional<size_t> at = path.Locate(c.axle, c.from, 0.8f, Degrees(25));
    ASSERT_EQ(at.has_value(), c.found) << c.axle.x << ", " << c.axle.z << " from " << c.from;
    if (!at) continue;
    float along = 0.0f;
    for (size_t i = 1; i <= *at; ++i) {
      along += glm::length(path.points()[i].axle.at() - path.points()[i - 1].axle.at());
    }
    EXPECT_NEAR(along, c.at, 0.11f);
  }
}

}  // namespace
