/*
 * Checks that the registry turns away a second type name, class, field or operation with a message
 * naming the clash. Refusal gives that message without registering, while Add ends the program
 * with it. Types are put together by Described, which runs a TypeBuilder over a fresh
 * ComponentType.
 */
#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace {

class Lamp : public Component {
 public:
  float brightness = 1.0f;
  void Switch() {}
};

class Bulb : public Component {
 public:
  bool lit = false;
  void Flash() {}
  void Dim(float) {}
};

template <class T, class Describe>
ComponentType Described(std::string name, Describe describe) {
  ComponentType type;
  type.name = std::move(name);
  // Name and class are set separately, so a test can give one class two names or one name two
  // classes.
  type.cls = typeid(T);
  TypeBuilder<T> builder(type);
  describe(builder);
  return type;
}

ComponentType LampType(std::string name = "Lamp") {
  return Described<Lamp>(std::move(name), [](auto& type) {
    type.Field("brightness", &Lamp::brightness).Operation("Switch", &Lamp::Switch);
  });
}

TEST(ComponentRegistryTest, RefusesEveryKindOfDuplicateAndKeepsTheFirstRegistration) {
  ComponentRegistry registry;
  registry.Add(LampType());
  // Each case clashes in a single respect. The first is a new class under a taken name, the second
  // a new name for a taken class, and the last two repeat an entry within one type.
  const struct {
    const char* what;
    ComponentType type;
    const char* refusal;
  } cases[] = {
      {"type name", Described<Bulb>("Lamp", [](auto&) {}),
       "component type 'Lamp' is registered twice"},
      {"class", LampType("OtherLamp"),
       "component type 'OtherLamp' registers the class of 'Lamp' again"},
      {"field",
       Described<Bulb>("Bulb",
                       [](auto& type) { type.Field("lit", &Bulb::lit).Field("lit", &Bulb::lit); }),
       "component type 'Bulb': field 'lit' is registered twice"},
      {"operation",
       Described<Bulb>(
           "Bulb",
           [](auto& type) { type.Operation("Dim", &Bulb::Dim).Operation("Dim", &Bulb::Flash); }),
       "component type 'Bulb': operation 'Dim' is registered twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Asking leaves the registry with Lamp alone, so the cases do not affect each other and a
    // plain Bulb is still welcome afterwards.
    EXPECT_EQ(registry.Refusal(c.type), c.refusal);
  }
  EXPECT_EQ(registry.Refusal(Described<Bulb>("Bulb", [](auto&) {})), "");
  EXPECT_EQ(registry.Find("Lamp")->cls, std::type_index(typeid(Lamp)));
}

TEST(ComponentRegistryDeathTest, ADuplicateStopsTheProgramWithOneLine) {
  ComponentRegistry registry;
  registry.Add(LampType());
  // The death test runs the statement in a child process, so the stop does not end the test run
  // itself.
  EXPECT_DEATH(registry.Add(LampType()),
               "cannot register the component types: component type 'Lamp' is registered twice");
}

}  // namespace
