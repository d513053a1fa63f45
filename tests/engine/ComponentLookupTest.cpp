/*
 * Checks that finding a component by class agrees with the C++ class hierarchy, on the object
 * itself, up through its parents and down through its active children. The fixture puts three
 * components on one object in a fixed order, and a lookup by base class must give the first match
 * in that order. Lookups are repeated after removals and additions, because what is remembered
 * about a class must not outlive a change to the object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ComponentCast.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

class Base : public Component {};
class Derived : public Base {};
class MoreDerived : public Derived {};
class Other : public Component {};
class Absent : public Component {};
// An interface beside Component, placed so that its address differs from the component's.
class Marker {
 public:
  virtual ~Marker() = default;
  // Read back through a cast pointer: a wrong address would not give 7.
  int mark = 7;
};
class Marked : public Base, public Marker {};

class ComponentLookupTest : public ::testing::Test {
 protected:
  TempDir assets;
  Engine engine{assets.path()};
  SceneObject& object = engine.CreateObject("Object");
  // The order matters to the expected results: `other` is the first Component, `derived` the first
  // Base, and `marked` a later Base.
  Other& other = object.AddComponent<Other>();
  Derived& derived = object.AddComponent<Derived>();
  Marked& marked = object.AddComponent<Marked>();
};

struct Lookup {
  std::string name;
  // The result is widened to Component*, so lookups of different classes fit in one table and
  // compare with one kind of pointer.
  std::function<Component*(const SceneObject&)> find;
  Component* expected;
};

TEST_F(ComponentLookupTest, FindsOwnClassBasesAndNothingElse) {
  const std::vector<Lookup> table = {
      {"own class", [](const SceneObject& o) -> Component* { return o.GetComponent<Derived>(); },
       &derived},
      {"base: first derived",
       [](const SceneObject& o) -> Component* { return o.GetComponent<Base>(); }, &derived},
      {"root class: first",
       [](const SceneObject& o) -> Component* { return o.GetComponent<Component>(); }, &other},
      {"class with an interface",
       [](const SceneObject& o) -> Component* { return o.GetComponent<Marked>(); }, &marked},
      {"a subclass not present",
       [](const SceneObject& o) -> Component* { return o.GetComponent<MoreDerived>(); }, nullptr},
      {"absent", [](const SceneObject& o) -> Component* { return o.GetComponent<Absent>(); },
       nullptr},
  };
  // Twice: the second round reads what the first one learnt about each class.
  for (int round = 0; round < 2; ++round) {
    for (const Lookup& lookup : table) {
      EXPECT_EQ(lookup.find(object), lookup.expected) << lookup.name << ", round " << round;
    }
  }
}

TEST_F(ComponentLookupTest, CrossCastToAnInterfaceKeepsItsAddress) {
  // Marker is not related to Component, so the cast has to find the whole object first and then
  // move to its Marker part.
  Marker* viaTable = ComponentCast<Marker>(&marked);
  ASSERT_EQ(viaTable, dynamic_cast<Marker*>(static_cast<Component*>(&marked)));
  // Compared as void*, because the two pointers have unrelated types. Were the addresses equal, a
  // cast that forgot to adjust the pointer would pass unnoticed.
  EXPECT_NE(static_cast<void*>(viaTable), static_cast<void*>(static_cast<Component*>(&marked)));
  EXPECT_EQ(viaTable->mark, 7);
  EXPECT_EQ(ComponentCast<Marker>(&derived), nullptr);
  EXPECT_EQ(ComponentCast<Marker>(nullptr), nullptr);
}

TEST_F(ComponentLookupTest, FollowsRemovalsAndAdditions) {
  engine.Destroy(&derived);
  // Going at the end of the frame, but no lookup finds it from now on.
  EXPECT_EQ(object.GetComponent<Derived>(), nullptr);
  // With `derived` on its way out, the next Base in order takes its place.
  EXPECT_EQ(object.GetComponent<Base>(), &marked);
  engine.Tick(1.0 / 60.0);
  // The count falls from three to two only after the tick; until then the component is hidden but
  // still owned.
  EXPECT_EQ(object.componentCount(), 2u);
  EXPECT_EQ(object.GetComponent<Base>(), &marked);

  auto& added = object.AddComponent<MoreDerived>();
  EXPECT_EQ(object.GetComponent<MoreDerived>(), &added);
  // The same lookup gave null above, so an earlier miss must not be remembered for the object.
  EXPECT_EQ(object.GetComponent<Derived>(), &added);
  EXPECT_EQ(object.GetComponent<Base>(), &marked);  // still the first in component order
  EXPECT_EQ(object.GetComponent<Absent>(), nullptr);
}

TEST_F(ComponentLookupTest, SearchesParentsAndActiveChildren) {
  SceneObject& child = object.AddChild(std::make_unique<SceneObject>("Child"));
  SceneObject& grandchild = child.AddChild(std::make_unique<SceneObject>("Grandchild"));
  auto& deep = grandchild.AddComponent<MoreDerived>();
  EXPECT_EQ(grandchild.GetComponentInParent<Other>(), &other);
  // The search starts at the object itself, so its own component wins over `derived` two levels
  // up.
  EXPECT_EQ(grandchild.GetComponentInParent<Base>(), &deep);
  EXPECT_EQ(child.GetComponentInParent<Absent>(), nullptr);
  EXPECT_EQ(child.GetComponentInChildren<Derived>(), &deep);
  EXPECT_EQ(object.GetComponentInChildren<MoreDerived>(), &deep);
  // Only the grandchild is switched off, which is enough to hide its component from a search that
  // starts at the child.
  grandchild.SetActive(false);
  EXPECT_EQ(child.GetComponentInChildren<Derived>(), nullptr);
}

}  // namespace
