/*
 * Checks that the engine calls exactly the frame hooks a component class overrides, including
 * those inherited from a base. The static assertions test the computed set of hooks at compile
 * time, and the test then counts real calls over three frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

class Counter : public Component {
 public:
  int fixed = 0, updates = 0, late = 0;
};
class Stepper : public Counter {
 public:
  void FixedUpdate() override { ++fixed; }
};
// Overrides through its base only, and one hook out of reach of the check.
class FromBase : public Stepper {
 private:
  // Private, so it cannot be named from outside the class, yet a virtual call through Component
  // still reaches it.
  void LateUpdate() override { ++late; }
};
class Updater : public FromBase {
 public:
  void Update() override { ++updates; }
};

static_assert(FrameHooksOf<Counter>() == 0);
static_assert(FrameHooksOf<Stepper>() == Component::kFixedUpdate);
static_assert(FrameHooksOf<FromBase>() == (Component::kFixedUpdate | Component::kLateUpdate));
// Updater overrides only Update itself; the other two hooks come from its bases.
static_assert(FrameHooksOf<Updater>() == Component::kAllFrameHooks);

TEST(FrameHooksTest, EveryOverriddenHookRunsHoweverTheComponentWasAdded) {
  TempDir assets;
  Engine engine(assets.path());
  SceneObject& object = engine.CreateObject("Object");
  auto& byType = object.AddComponent<FromBase>();
  // Added as a ready-made object and not by type, the other way in which the engine learns a
  // component's hooks.
  auto& byPointer = static_cast<Updater&>(object.AddComponent(std::make_unique<Updater>()));
  for (int i = 0; i < 3; ++i) engine.Tick(0.02);  // one fixed step a frame
  EXPECT_EQ(byType.fixed, 3);
  EXPECT_EQ(byType.late, 3);
  EXPECT_EQ(byType.updates, 0);
  EXPECT_EQ(byPointer.fixed, 3);
  EXPECT_EQ(byPointer.updates, 3);
  EXPECT_EQ(byPointer.late, 3);
}

}  // namespace
