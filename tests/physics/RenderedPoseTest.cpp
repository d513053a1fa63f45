/*
 * Checks the poses used for drawing when frames come faster than physics steps. A thrown, spinning
 * box is ticked at 144 frames a second, and its drawn pose must lie between the last two stepped
 * poses. A second test runs two equal worlds side by side, asks only one for drawn poses, and
 * expects both to end in exactly the same state.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TempDir.h"

namespace {

constexpr double kDrawFrame = 1.0 / 144.0;  // several frames per fixed step of 0.02 s

// A box thrown across a floor, turning as it goes, in a world of its own.
struct ThrownBox {
  TempDir assets;
  Engine engine{assets.path()};
  SceneObject* box = nullptr;

  ThrownBox() {
    SceneObject& floor = engine.CreateObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    box = &engine.CreateObject("Box");
    box->transform().setPosition({0, 3, 0});
    box->AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& body = box->AddComponent<Rigidbody>();
    engine.Tick(kDrawFrame);
    body.setVelocity({4, 2, 1});
    body.setAngularVelocity({0, 3, 1});
  }
  glm::vec3 Drawn() const { return physics().RenderedPosition(*box); }
  glm::quat DrawnRotation() const { return physics().RenderedRotation(*box); }
  const PhysicsWorld& physics() const { return *engine.FindSubsystem<PhysicsWorld>(); }
};

// Projects p on the line from a to b, where 0 is a and 1 is b. For a = 0, b = 2 and p = 1 on one
// axis, along is 0.5 and the distance 0. If a and b coincide, it avoids dividing by zero and
// measures the distance to a.
float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  const float along = glm::dot(ab, ab) > 0 ? glm::dot(p - a, ab) / glm::dot(ab, ab) : 0.0f;
  if (along < -1e-4f || along > 1.0f + 1e-4f) return 1e9f;  // outside the two poses
  return glm::length(p - (a + ab * glm::clamp(along, 0.0f, 1.0f)));
}

TEST(RenderedPose, BetweenTwoStepsTheBodyIsDrawnBetweenItsTwoSteppedPoses) {
  ThrownBox world;
  const Transform& stepped = world.box->transform();
  glm::vec3 before = stepped.position(), after = before;
  glm::quat turnedBefore = stepped.rotation(), turnedAfter = turnedBefore;
  int checked = 0;
  for (int frame = 0; frame < 144; ++frame) {
    world.engine.Tick(kDrawFrame);
    // A changed position is the sign that a fixed step ran, which happens about every third frame:
    // 0.02 s is 2.88 frames.
    if (stepped.position() != after) {
      before = after;
      turnedBefore = turnedAfter;
      after = stepped.position();
      turnedAfter = stepped.rotation();
    }
    // Until the first step has moved the box there is no pair of poses to compare with.
    if (before == after) continue;
    EXPECT_LT(DistanceToSegment(world.Drawn(), before, after), 1e-4f) << frame;
    const glm::quat drawn = world.DrawnRotation();
    // inverse(a) * b is the turn from a to b. If neither the turn to the drawn rotation nor the
    // turn from it exceeds the whole, the drawn rotation has not overshot either end.
    const float apart = glm::angle(glm::inverse(turnedBefore) * turnedAfter);
    EXPECT_LE(glm::angle(glm::inverse(turnedBefore) * drawn), apart + 1e-3f) << frame;
    EXPECT_LE(glm::angle(glm::inverse(drawn) * turnedAfter), apart + 1e-3f) << frame;
    ++checked;
  }
  // Makes sure that the loop did not pass merely by skipping its frames.
  EXPECT_GT(checked, 100);
}

TEST(RenderedPose, DrawingLeavesTheSimulationExactlyAsItWas) {
  ThrownBox drawn, undrawn;
  for (int frame = 0; frame < 300; ++frame) {
    drawn.engine.Tick(kDrawFrame);
    undrawn.engine.Tick(kDrawFrame);
    // What a frame's drawing asks of the physics world.
    drawn.Drawn();
    drawn.DrawnRotation();
    drawn.physics().RenderedMatrix(*drawn.box);
  }
  // Compared exactly and not within a tolerance, because even a tiny influence of drawing on the
  // simulation counts as a failure.
  EXPECT_EQ(drawn.box->transform().position(), undrawn.box->transform().position());
  EXPECT_EQ(drawn.box->transform().rotation(), undrawn.box->transform().rotation());
}

}  // namespace
