/*
 * Checks how component types are described and registered: which duplicates are refused, and what
 * is derived from a member pointer, namely the field's kind, its default shown as JSON and the
 * reading of that JSON. The small components below are described by `Described`, which leaves the
 * shared registry alone, so the duplicate tests can use registries of their own. The read-back
 * test and the folder test's last check use the shared registry with the types registered in this
 * program.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"

enum class Shade { Warm, Cold };
// Stays at global scope, since a template cannot be specialised from inside the unnamed namespace
// below. The names follow the enumerators' order: Shade::Cold has value 1 and so takes the second
// name.
template <>
struct EnumNames<Shade> {
  static constexpr std::array names{"Warm", "Cold"};
};

struct Filament {
  float length = 0.1f;
  std::vector<int32_t> turns{3, 4};
};
template <>
struct RecordFields<Filament> {
  static constexpr std::tuple list{RecordField{"length", &Filament::length},
                                   RecordField{"turns", &Filament::turns}};
};

namespace {

class Lamp : public Component {
 public:
  float brightness = 1.0f;
  void Switch() {}
};

// Flash and Dim take different arguments, so registering both as "Dim" shows that operations clash
// by name alone, whatever their signatures.
class Bulb : public Component {
 public:
  bool lit = false;
  void Flash() {}
  void Dim(float) {}
};

// Returns the description as a value without adding it anywhere, so a faulty one can be passed to
// Refusal. Name and class are given separately, which lets a case pair a new name with a class
// already taken.
template <class T, class Describe>
ComponentType Described(std::string name, Describe describe) {
  ComponentType type;
  type.name = std::move(name);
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
    EXPECT_EQ(registry.Refusal(c.type), c.refusal);
  }
  // Two faulty descriptions named "Bulb" were refused above; an empty answer now shows that asking
  // for a refusal registered neither of them.
  EXPECT_EQ(registry.Refusal(Described<Bulb>("Bulb", [](auto&) {})), "");
  EXPECT_EQ(registry.Find("Lamp")->cls, std::type_index(typeid(Lamp)));
}

TEST(ComponentRegistryDeathTest, ADuplicateStopsTheProgramWithOneLine) {
  ComponentRegistry registry;
  registry.Add(LampType());
  // The statement runs in a child process, so the test itself survives the stop. The text is a
  // pattern that the child's error output must match.
  EXPECT_DEATH(registry.Add(LampType()),
               "cannot register the component types: component type 'Lamp' is registered twice");
}

// Every kind of field the scene files use, with defaults that are easy to get wrong.
class Fitting : public Component {
 public:
  int32_t count = -3;
  float big = 1500.0f;
  // Has no exact binary form; it must show as 0.05, not with the extra digits that widening to
  // double would bring out.
  float fine = 0.05f;
  bool lit = true;
  std::string label = "say \"hi\"";
  glm::vec3 offset{0.5f, -40.0f, 2.0f};
  // glm's constructor takes w first, so this is the identity rotation and shows as Euler angles
  // [0, 0, 0].
  glm::quat turn = glm::quat(1, 0, 0, 0);
  Color tint{1.0f, 0.5f, 0.25f, 1.0f};
  Shade shade = Shade::Cold;
  std::vector<Filament> filaments{Filament{}};
  // The empty list replaces the record's own default of 3 and 4, so the shown text must come from
  // this member and not from a fresh Filament.
  Filament spare{2.5f, {}};
  Ref<SceneObject> target;
  Ref<Component> part;  // a base class: not registered
  Event onLit;
};

TEST(ComponentRegistryTest, AFieldsTypeAndDefaultAreDerivedFromItsMember) {
  const ComponentType type = Described<Fitting>("Fitting", [](auto& t) {
    t.Field("count", &Fitting::count, "c")
        .Field("big", &Fitting::big, "b")
        .Field("fine", &Fitting::fine, "f")
        .Field("lit", &Fitting::lit, "l")
        .Field("label", &Fitting::label, "l")
        .Field("offset", &Fitting::offset, "o")
        .Field("turn", &Fitting::turn, "t")
        .Field("tint", &Fitting::tint, "t")
        .Field("shade", &Fitting::shade, "s")
        .Field("filaments", &Fitting::filaments, "f")
        .Field("spare", &Fitting::spare, "s")
        .Field("target", &Fitting::target, "t")
        .Field("part", &Fitting::part, "p")
        .Field("onLit", &Fitting::onLit, "o");
  });
  const struct {
    const char* field;
    const char* kind;
    const char* shown;
  } cases[] = {
      {"count", "int", "-3"},
      {"big", "float", "1500"},
      {"fine", "float", "0.05"},
      {"lit", "bool", "true"},
      {"label", "string", R"("say \"hi\"")"},
      {"offset", "vector of 3", "[0.5, -40, 2]"},
      {"turn", "rotation (Euler degrees)", "[0, 0, 0]"},
      {"tint", "colour", "[1, 0.5, 0.25, 1]"},
      {"shade", "one of Warm, Cold", R"("Cold")"},
      {"filaments", "list of record", R"([{"length": 0.1, "turns": [3, 4]}])"},
      {"spare", "record", R"({"length": 2.5, "turns": []})"},
      {"target", "object", "null"},
      {"part", "Component", "null"},
      {"onLit", "event", "[]"},
  };
  const Fitting fitting;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const ComponentType::Field* field = type.FindField(c.field);
    // Stops the test here when the field is missing, because the next lines dereference the
    // pointer.
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind().name, c.kind);
    EXPECT_EQ(field->show(fitting), c.shown);
  }
  const FieldKind filaments = type.FindField("filaments")->kind();
  ASSERT_EQ(filaments.members.size(), 2u);
  EXPECT_EQ(filaments.members[1].name, "turns");
  EXPECT_EQ(filaments.members[1].kind.name, "list of int");
  // A list's kind carries the members of its element record, and `fresh` is the default in a newly
  // made Filament.
  EXPECT_EQ(filaments.members[1].fresh, "[3, 4]");
}

// The reference shows each default as a scene file would write it: read back through the field,
// every registered default shows the same again.
TEST(ComponentRegistryTest, EveryRegisteredDefaultReadsBackAsItself) {
  for (const ComponentType* type : ComponentRegistry::Instance().Types()) {
    const std::unique_ptr<Component> fresh = type->create();
    for (const ComponentType::Field& field : type->fields) {
      SCOPED_TRACE(type->name + "." + field.name);
      const std::string shown = field.show(*fresh);
      // A new component for each field keeps one field's reading from affecting the next.
      // Comparing the shown texts works for every kind of field, even where the values have no
      // equality of their own.
      const std::unique_ptr<Component> read = type->create();
      std::vector<PendingRef> refs;
      const RefScope scope;
      FieldReader reader("reference", "", &scope, &refs);
      field.read(*read, Json::parse(shown), reader);
      EXPECT_EQ(field.show(*read), shown);
    }
  }
}

TEST(ComponentRegistryTest, ATypeKnowsTheFolderOfItsSource) {
  const struct {
    const char* file;
    const char* folder;
  } cases[] = {
      {"/home/dev/parking/src/platform/ui/Button.cpp", "platform/ui"},
      {"../src/level/Timer.cpp", "level"},
      {"/home/src/dev/src/menu/Settings.cpp", "menu"},
      {"src/hud/StarFill.cpp", "hud"},
      {"/home/dev/resrc/Elsewhere.cpp", ""},
      {"Elsewhere.cpp", ""},
  };
  // The folder is what lies between the last directory named exactly "src" and the file name.
  // "/home/src/dev/src/menu/Settings.cpp" gives "menu", while "resrc" does not count and leaves
  // the folder empty.
  for (const auto& c : cases) {
    EXPECT_EQ(component_registry::FolderOf(c.file), c.folder) << c.file;
  }
  EXPECT_EQ(ComponentRegistry::Instance().Find("Button")->folder, "platform/ui");
}

}  // namespace
