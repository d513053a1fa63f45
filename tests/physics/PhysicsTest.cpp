/*
 * Checks the engine's physics on small scenes: falling and resting bodies, contact events, ray and
 * bounds queries, and a walking character. The fixture builds boxes, gives some of them bodies,
 * and advances the engine in fixed steps. Events reach the tests through ContactJournal components
 * that share one journal, and Take() empties it, so a check sees what happened since the previous
 * Take(). An object's events are written down only after Watch() has been called on it, and the
 * expected order of lines is part of what is tested.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kStep = 0.02;  // one frame = one fixed step

// Writes the contact events its object receives as "Hook other" lines.
class ContactJournal : public Component {
 public:
  // Not owned, and must be set before the first contact, since Note writes through it unchecked;
  // Watch does both steps together.
  Journal* journal = nullptr;

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  // There is no hook here for a collision that lasts, so a body resting on the ground adds one
  // Enter line and then nothing until it leaves.
  void OnCollisionEnter(Collision& c) override { Note("CollisionEnter", *c.collider); }
  void OnCollisionExit(Collision& c) override { Note("CollisionExit", *c.collider); }

 private:
  // The receiver comes first: "Zone.TriggerEnter Probe" means that Zone was told about Probe. The
  // second name is that of the object carrying the collider, which may be a child of the one with
  // the body.
  void Note(const char* hook, Collider& other) {
    journal->push_back(sceneObject().name() + "." + hook + " " + other.sceneObject().name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the engine, whose teardown still ends contacts
  TempDir assets;
  Engine engine{assets.path()};

  // `size` is the full edge length and `position` the centre, so a 1 m box at y = 0.5 stands
  // exactly on ground whose top is at 0. Without MakeBody the box is a static collider.
  SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                   bool trigger = false) {
    SceneObject& object = engine.CreateObject(name);
    object.transform().setLocalPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
  }

  SceneObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }

  Rigidbody& MakeBody(SceneObject& object, bool kinematic = false) {
    auto& body = object.AddComponent<Rigidbody>();
    body.isKinematic = kinematic;
    return body;
  }

  void Watch(SceneObject& object) { object.AddComponent<ContactJournal>().journal = &journal; }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole step; plain truncation could lose one when the
    // division lands just below a whole number. Run(kStep) is exactly one step.
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) engine.Tick(kStep);
  }

  // Leaves the journal empty, so calling it and dropping the result discards the events so far.
  Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(PhysicsTest, DynamicBodiesFallAndRestWhileKinematicOnesFollowTheirTransform) {
  Ground();
  SceneObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody& body = MakeBody(crate);
  Run(2.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);

  body.isKinematic = true;
  crate.transform().setLocalPosition({5, 2, 0});
  Run(1.0);  // no gravity on a kinematic body: it stays where it was put
  EXPECT_EQ(crate.transform().position(), glm::vec3(5, 2, 0));
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
  // The crate's centre is at 2 and its half height is 0.5. A hit at 2.5 shows that the collider
  // followed the transform, not just the drawn object.
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_EQ(hit.collider, crate.GetComponent<Collider>());

  body.isKinematic = false;
  Run(2.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

// Resting bodies fall asleep (thousands of still cones cost no contact work) without their
// contacts ending; whatever reaches one wakes it.
TEST_F(PhysicsTest, ABodyAtRestWakesForWhateverReachesIt) {
  const struct {
    const char* what;
    std::function<void(SceneObject& crate)> disturb;
  } cases[] = {
      {"a push",
       [](SceneObject& crate) {
         crate.GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
       }},
      {"a spin",
       [](SceneObject& crate) {
         crate.GetComponent<Rigidbody>()->setAngularVelocity({0, 6, 0});
       }},
      {"a move by its transform",
       [](SceneObject& crate) {
         crate.transform().setLocalPosition(crate.transform().position() + glm::vec3(0, 1, 0));
       }},
      {"a body thrown at it",
       [this](SceneObject& crate) {
         SceneObject& ball = engine.CreateObject("Ball");
         // The ball has 3 - 0.5 - 0.4 = 2.1 m to cover at 8 m/s, about 0.26 s, so it arrives
         // within the half second run after the disturbance.
         ball.transform().setLocalPosition(crate.transform().position() + glm::vec3(-3, 0, 0));
         ball.AddComponent<SphereCollider>().radius = 0.4f;
         MakeBody(ball).setVelocity({8, 0, 0});
       }},
  };
  Ground();
  std::vector<SceneObject*> crates;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The crates stand 10 m apart, at x = 0, 10, 20 and 30, to keep one disturbance from reaching
    // the next crate.
    const glm::vec3 place(static_cast<float>(i) * 10.0f, 0.5f, 0);
    Box("Zone", place, {3, 3, 3}, /*trigger=*/true);
    crates.push_back(&Box("Crate", place, {1, 1, 1}));
    MakeBody(*crates.back());
    Watch(*crates.back());
  }
  Run(1.0);
  // Drops the Enter lines from settling, so that what follows can be Stay lines alone.
  Take();
  Run(3.0);  // long enough to fall asleep
  // An Exit or a second Enter here would mean that falling asleep had broken the contact with the
  // zone.
  EXPECT_THAT(Take(), Each("Crate.TriggerStay Zone"));
  std::vector<glm::vec3> rest;
  for (size_t i = 0; i < std::size(cases); ++i) {
    rest.push_back(crates[i]->transform().position());
    cases[i].disturb(*crates[i]);
  }
  Run(0.5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const Transform& t = crates[i]->transform();
    // The spun crate turns on the spot, so its position alone would not show that it woke.
    EXPECT_TRUE(glm::length(t.position() - rest[i]) > 0.05f ||
                glm::length(crates[i]->GetComponent<Rigidbody>()->angularVelocity()) > 0.5f);
  }
  // A crate lifted 1 m but still asleep would pass the check above by hanging at 1.5 m. Coming
  // back down to 0.5 is what proves it woke.
  Run(4.0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_NEAR(crates[i]->transform().position().y, 0.5f, 0.05f);
  }
}

TEST_F(PhysicsTest, WithoutItsRigidBodyAColliderStaysBehindAsAStaticOne) {
  Ground();
  SceneObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody& body = MakeBody(crate);
  // Short enough that the crate is still in the air, where a body that went on falling would be
  // noticed.
  Run(0.2);
  body.setEnabled(false);
  const float stopped = crate.transform().position().y;
  Run(0.5);
  EXPECT_EQ(crate.transform().position().y, stopped);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Get().Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  // The ray meets the top face half a metre above the stopped centre, so the collider is still in
  // the world without its body.
  EXPECT_NEAR(hit.point.y, stopped + 0.5f, 1e-3f);

  body.setEnabled(true);
  Run(2.0);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TriggersReportEnterStayAndExitToBothSides) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  SceneObject& probe = Box("Probe", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
  MakeBody(probe, /*kinematic=*/true);
  Watch(zone);
  Watch(probe);
  Run(kStep);
  EXPECT_THAT(Take(), IsEmpty());

  probe.transform().setLocalPosition({0.5f, 0, 0});
  Run(kStep);
  EXPECT_THAT(Take(), ElementsAre("Zone.TriggerEnter Probe", "Probe.TriggerEnter Zone"));
  Run(2 * kStep);
  // Two steps give one Stay per side and step. The step that reports Enter adds no Stay, and
  // neither does the one that reports Exit.
  EXPECT_THAT(Take(), ElementsAre("Zone.TriggerStay Probe", "Probe.TriggerStay Zone",
                                  "Zone.TriggerStay Probe", "Probe.TriggerStay Zone"));
  probe.transform().setLocalPosition({5, 0, 0});
  Run(kStep);
  EXPECT_THAT(Take(), ElementsAre("Zone.TriggerExit Probe", "Probe.TriggerExit Zone"));
}

TEST_F(PhysicsTest, ATriggerCarriedByABodyNoticesOthersButNotItsOwnBody) {
  Ground();
  SceneObject& car = Box("Car", {0, 0.5f, 0}, {1, 1, 1});
  MakeBody(car);
  auto sensor = std::make_unique<SceneObject>("Sensor");
  auto& zone = sensor->AddComponent<BoxCollider>();
  zone.size = {3, 1, 3};
  zone.isTrigger = true;
  car.AddChild(std::move(sensor));
  // `sensor` was moved from when it was added, so the object is reached through its parent.
  Watch(*car.child(0));
  SceneObject& crate = Box("Crate", {5, 0.5f, 0}, {1, 1, 1});
  Rigidbody& crateBody = MakeBody(crate);
  Run(0.5);
  // The car's own box has been inside the zone the whole time without causing a line.
  EXPECT_THAT(Take(), IsEmpty());

  // The crate's near face is at 1.6 - 0.5 = 1.1: inside the sensor, which reaches 1.5, but clear
  // of the car's box, which ends at 0.5.
  crate.transform().setLocalPosition({1.6f, 0.5f, 0});
  crateBody.setVelocity(glm::vec3(0.0f));
  Run(kStep);
  EXPECT_THAT(Take(), ElementsAre("Sensor.TriggerEnter Crate"));
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderEndsItsContactsAtOnce) {
  SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  Watch(zone);
  for (const bool destroy : {false, true}) {
    SceneObject& probe = Box("Probe", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    MakeBody(probe, /*kinematic=*/true);
    Run(kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone.TriggerEnter Probe"));
    if (destroy) {
      engine.Destroy(&probe);
      Run(kStep);  // removal happens at the end of the frame, after this frame's step
      EXPECT_THAT(Take(), ElementsAre("Zone.TriggerStay Probe", "Zone.TriggerExit Probe"));
    } else {
      // Unlike destruction, disabling reports the Exit during the call itself, with no step in
      // between.
      probe.GetComponent<Collider>()->setEnabled(false);
      EXPECT_THAT(Take(), ElementsAre("Zone.TriggerExit Probe"));
    }
    Run(kStep);
    EXPECT_THAT(Take(), IsEmpty());
    // The disabled probe is still in the scene and has to go before the next round adds another of
    // the same name.
    if (!destroy) engine.Destroy(&probe);
  }
}

TEST_F(PhysicsTest, CollisionsNameTheOtherColliderAndReachTheBodysObjectToo) {
  Watch(Ground());
  SceneObject& car = engine.CreateObject("Car");
  car.transform().setLocalPosition({0, 1, 0});
  // The body sits on the car and the collider on its child, so a contact concerns two objects: the
  // ground is told of Bumper, while both Bumper and Car are told of the ground.
  MakeBody(car);
  Watch(car);
  auto part = std::make_unique<SceneObject>("Bumper");
  part->setTag("Front");
  part->AddComponent<SphereCollider>().radius = 0.5f;
  SceneObject& bumper = car.AddChild(std::move(part));
  Watch(bumper);
  Run(1.0);
  EXPECT_THAT(Take(), ElementsAre("Ground.CollisionEnter Bumper", "Bumper.CollisionEnter Ground",
                                  "Car.CollisionEnter Ground"));

  // Moving the transform away ends the contact at the next step, reported in the same order as it
  // began.
  car.transform().setLocalPosition({0, 5, 0});
  Run(kStep);
  EXPECT_THAT(Take(), ElementsAre("Ground.CollisionExit Bumper", "Bumper.CollisionExit Ground",
                                  "Car.CollisionExit Ground"));
}

TEST_F(PhysicsTest, RaysHitTheGroundBelowACameraAndPassThroughTriggers) {
  SceneObject& ground = Ground();
  Box("Zone", {0, 1, 0}, {4, 1, 4}, /*trigger=*/true);
  const glm::vec3 camera(0, 3, 0);
  RaycastHit hit;
  // The direction has length 2, yet the distance below is 3 m, so it is measured in metres and not
  // in multiples of the direction. The zone between y = 0.5 and 1.5 does not stop the ray.
  ASSERT_TRUE(PhysicsWorld::Get().Raycast(camera, {0, -2, 0}, 10, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
  EXPECT_FALSE(PhysicsWorld::Get().Raycast(camera, {0, -1, 0}, 2.5f, hit));
  // A zero direction is answered with no hit.
  EXPECT_FALSE(PhysicsWorld::Get().Raycast(camera, {0, 0, 0}, 10, hit));
}

class CharacterTest : public PhysicsTest {
 protected:
  // A 10 m wide platform whose top is at y = 0 and whose edge is at x = 5.
  void SetUp() override { Box("Platform", {0, -0.5f, 0}, {10, 1, 10}); }

  CharacterController& Walker(glm::vec3 feet) {
    SceneObject& object = engine.CreateObject("Walker");
    object.transform().setLocalPosition(feet);
    auto& walker = object.AddComponent<CharacterController>();
    // Lifts the capsule's centre 1 m above the object's origin, which puts the origin at the feet.
    walker.center = {0, 1, 0};
    return walker;
  }

  // Walks at `speed` along x under gravity, one move per frame, as a walking character does.
  void Walk(CharacterController& walker, float speed, double seconds) {
    constexpr float kGravity = 20.0f;
    const float dt = static_cast<float>(kStep);
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      // The reset comes before gravity is added, so a grounded walker still moves down by 0.4 m/s
      // * 0.02 s = 0.008 m a frame. That keeps it pressed to the floor and isGrounded() up to
      // date.
      if (walker.isGrounded()) fall_ = 0.0f;
      fall_ -= kGravity * dt;
      walker.Move(glm::vec3(speed, fall_, 0) * dt);
      engine.Tick(kStep);
    }
  }

  // Vertical speed, negative downwards; it is kept between calls, so a second Walk goes on with a
  // fall already begun.
  float fall_ = 0.0f;
};

TEST_F(CharacterTest, StandsOnTheGroundAndWalks) {
  CharacterController& walker = Walker({-4, 0.5f, 0});
  Walk(walker, 0.0f, 1.0);
  EXPECT_TRUE(walker.isGrounded());
  EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.03f);

  // One second at 5 m/s leads from x = -4 to x = 1, well short of the platform's edge.
  Walk(walker, 5.0f, 1.0);
  EXPECT_TRUE(walker.isGrounded());
  EXPECT_NEAR(walker.transform().position().x, 1.0f, 0.05f);
  EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, FallsOffALedge) {
  CharacterController& walker = Walker({3, 0.05f, 0});
  // The edge is 2 m away and reached after 0.4 s. The remaining 0.6 s of falling at 20 m/s² gives
  // about 3.6 m, so -2 leaves a margin for the rounded foot slipping off late.
  Walk(walker, 5.0f, 1.0);
  EXPECT_FALSE(walker.isGrounded());
  EXPECT_GT(walker.transform().position().x, 7.0f);
  EXPECT_LT(walker.transform().position().y, -2.0f);
}

TEST_F(CharacterTest, SlidesAlongAWallInsteadOfStopping) {
  Box("Wall", {2, 1, 0}, {1, 2, 10});
  CharacterController& walker = Walker({0, 0.02f, 0});
  // Fifty moves ask for 2.5 m along both axes, of which the wall blocks x alone. No tick is
  // needed, because Move takes effect at once.
  for (int i = 0; i < 50; ++i) walker.Move(glm::vec3(1, 0, 1) * 0.05f);
  const glm::vec3 at = walker.transform().position();
  EXPECT_NEAR(at.x, 1.5f - walker.radius, 0.05f);  // stopped at the wall's face
  EXPECT_GT(at.z, 2.0f);                           // and kept going along it
}

// A look at the bounds may say "something" where no ray hits, never "nothing" where one does:
// what it sees, and what a ray sees, leave out triggers and the asker's own body alike.
TEST_F(PhysicsTest, ABoxWithNothingARayCouldHitIsSeenEmpty) {
  Ground();
  Box("Wall", {0, 1, 10}, {4, 2, 0.2f});
  Box("Zone", {10, 1, 0}, {2, 2, 2}, /*trigger=*/true);
  SceneObject& car = Box("Car", {0, 0.75f, 0}, {2, 1, 4});
  Rigidbody& own = MakeBody(car, /*kinematic=*/true);
  Run(kStep);
  PhysicsWorld& physics = PhysicsWorld::Get();
  const struct {
    const char* what;
    glm::vec3 low, high;
    const Rigidbody* ignored;
    bool mayHit;
  } cases[] = {
      {"open air over the ground", {-1, 0.5f, 4}, {1, 1, 8}, nullptr, false},
      {"reaching the wall", {-1, 0.5f, 4}, {1, 1, 9.95f}, nullptr, true},
      {"only a trigger", {9, 0.5f, -1}, {11, 1, 1}, nullptr, false},
      {"round the car", {-0.5f, 0.5f, -0.5f}, {0.5f, 1, 0.5f}, nullptr, true},
      {"round the car, which asks", {-0.5f, 0.5f, -0.5f}, {0.5f, 1, 0.5f}, &own, false},
      {"down to the ground", {-1, -0.1f, 4}, {1, 1, 8}, nullptr, true},
  };
  // The wall's near face is at z = 9.9, so a box ending at 9.95 reaches 5 cm into it while one
  // ending at 8 stays clear. Likewise, a lower bound of 0.5 stays above the ground and -0.1 dips
  // into it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(physics.MayHitWithin(c.low, c.high, c.ignored), c.mayHit);
  }

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0.75f, -5}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider, car.GetComponent<Collider>());
  // With its own body ignored, the ray passes through the car and goes on to the wall's face, 9.9
  // + 5 = 14.9 m from its start.
  ASSERT_TRUE(physics.Raycast({0, 0.75f, -5}, {0, 0, 1}, 20, hit, &own));
  EXPECT_EQ(&hit.collider->sceneObject(), engine.Find("Wall"));
  EXPECT_NEAR(hit.distance, 14.9f, 1e-3f);
}

}  // namespace
