/*
 * Checks how Engine turns JSON scene and prefab files into live objects. The fixture tests write
 * small files into a temporary folder, load them, and inspect a component registered here, Probe,
 * whose fields show what was bound and whose operations append to the shared list calls. Messages
 * logged meanwhile are collected, so a test can demand exact wording or silence. The registration
 * has to exist before a scene naming the component is loaded, and calls is emptied for each
 * fixture test because it is a global. The last test loads the game's own scene instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/StoreFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// The enumerators and the names in EnumNames<Gear> are linked by position alone, so both must keep
// the same order and length.
enum class Gear { Park, Drive, Reverse };

// A group of settings nested in a component.
struct Tuning {
  float grip = 1.0f;
  Ref<SceneObject> anchor;
  std::vector<int32_t> gears;
};
}  // namespace

// A template is specialised in a namespace that encloses it, so the unnamed namespace is closed
// above and reopened below. This has to come before the registration that uses Tuning as a field.
template <>
struct RecordFields<Tuning> {
  // Pairs the name used in the file with the member it sets. A name that is not listed is refused,
  // as the "slip" case further down expects.
  static constexpr std::tuple list{RecordField{"grip", &Tuning::grip},
                                   RecordField{"anchor", &Tuning::anchor},
                                   RecordField{"gears", &Tuning::gears}};
};

template <>
struct EnumNames<Gear> {
  // Scene files write the name: "Reverse" is at index 2, which is Gear::Reverse.
  static constexpr std::array names{"Park", "Drive", "Reverse"};
};

namespace {

// What the probes' operations were called with, in call order: "Object.Operation(argument)".
std::vector<std::string> calls;

// A component with one field of every kind a scene file can set, and operations of every
// argument kind an event can pass.
class Probe : public Component {
 public:
  // The starting values differ from those the field test writes, so a field the loader skipped
  // would be noticed.
  int32_t count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 weights{0.0f};
  // glm's constructor takes w first, so this is no rotation at all. The scene file puts w last:
  // [0, 0.7071, 0, 0.7071] is a quarter turn about y.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint;
  Gear gear = Gear::Park;
  std::vector<int32_t> numbers;
  Ref<SceneObject> target;
  Ref<Probe> partner;
  std::vector<Ref<SceneObject>> targets;
  Event onPress;
  Tuning tuning;

  // Counts the frames this component has lived through. It is not registered as a field, so a
  // scene file cannot set it.
  int updates = 0;
  void Update() override { ++updates; }

  void Ping() { Record("Ping", ""); }
  void TakeInt(int32_t value) { Record("TakeInt", std::to_string(value)); }
  void TakeFloat(float value) {
    // A stream writes 2.5 as "2.5", whereas std::to_string would give "2.500000".
    std::ostringstream text;
    text << value;
    Record("TakeFloat", text.str());
  }
  void TakeString(const std::string& value) { Record("TakeString", value); }
  void TakeBool(bool value) { Record("TakeBool", value ? "true" : "false"); }
  // A missing object is recorded as the word null, so the call is still seen.
  void TakeObject(SceneObject* value) { Record("TakeObject", value ? value->name() : "null"); }

 private:
  // Uses the object's own name, not its path, giving for example "Panel.TakeInt(7)". Objects of
  // the same name in two prefab instances look alike in the list.
  void Record(const std::string& op, const std::string& arg) {
    calls.push_back(sceneObject().name() + "." + op + "(" + arg + ")");
  }
};

// Built during static initialisation, ahead of the tests. "FileProbe" is the type name that scene
// files, events and error messages use; the class name plays no part. A new field or operation has
// to be added here before a file can name it.
const ComponentRegistration<Probe> registration("FileProbe", [](auto& type) {
  type.Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("flag", &Probe::flag)
      .Field("label", &Probe::label)
      .Field("size", &Probe::size)
      .Field("offset", &Probe::offset)
      .Field("weights", &Probe::weights)
      .Field("turn", &Probe::turn)
      .Field("tint", &Probe::tint)
      .Field("gear", &Probe::gear)
      .Field("numbers", &Probe::numbers)
      .Field("target", &Probe::target)
      .Field("partner", &Probe::partner)
      .Field("targets", &Probe::targets)
      .Field("onPress", &Probe::onPress)
      .Field("tuning", &Probe::tuning)
      .Operation("Ping", &Probe::Ping)
      .Operation("TakeInt", &Probe::TakeInt)
      .Operation("TakeFloat", &Probe::TakeFloat)
      .Operation("TakeString", &Probe::TakeString)
      .Operation("TakeBool", &Probe::TakeBool)
      .Operation("TakeObject", &Probe::TakeObject);
});

void WriteFile(const fs::path& file, const std::string& text) {
  // Creates scenes or scenes/prefabs on first use. The temporary stream closes at the end of its
  // statement, so the engine reads a complete file.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Same orientation, whichever of the two signs the quaternion has.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, so 1 or
  // -1 means no difference. The tolerance allows for values typed with eight digits.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

glm::quat QuarterTurnAboutY() {
  return glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
}

// A game folder of its own: the test writes its scenes and prefabs, the engine reads them, and
// the log is collected.
class SceneFileTest : public ::testing::Test {
 protected:
  // The list outlives the fixture, so calls recorded by an earlier test would otherwise still be
  // in it.
  SceneFileTest() { calls.clear(); }

  // Names are given without folder or extension, as LoadSceneNow and the "prefab" entries expect
  // them: "Boxes" becomes scenes/Boxes.json.
  void WriteScene(const std::string& name, const std::string& json) {
    WriteFile(dir_.path() / "scenes" / (name + ".json"), json);
  }
  void WritePrefab(const std::string& name, const std::string& json) {
    WriteFile(dir_.path() / "scenes" / "prefabs" / (name + ".json"), json);
  }

  // Throws instead of returning null, so a wrong path fails the test with the path in the message
  // rather than crashing it. The reference is good only as long as the object exists.
  SceneObject& Object(std::string_view path) {
    SceneObject* found = engine_.Find(path);
    if (!found) throw std::runtime_error("no object " + std::string(path));
    return *found;
  }
  Probe& ProbeOn(std::string_view path) {
    // On an object with two probes the tests expect the first one, which for a prefab instance is
    // the prefab's own.
    Probe* probe = Object(path).GetComponent<Probe>();
    if (!probe) throw std::runtime_error("no probe on " + std::string(path));
    return *probe;
  }

  void Frame() { engine_.Tick(1.0 / 60.0); }

  // The order of these members matters. The engine needs the folder's path, and the capture writes
  // into log_. Destruction runs backwards, so the capture ends before log_ is gone, and the folder
  // outlives the engine.
  TempDir dir_;
  Engine engine_{dir_.path()};
  std::vector<std::string> log_;
  // Each line arrives as a view, so it is copied into a string of its own.
  Log::Capture capture_{[this](std::string_view line) { log_.emplace_back(line); }};
};

TEST_F(SceneFileTest, ReadsTheObjectTreeAndEveryKindOfField) {
  // The references point forward in the file, to objects and to a component.
  WriteScene("Fields", R"({"objects": [
    {"name": "Car", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2],
     "components": [{"type": "FileProbe", "count": -7, "speed": 2.5, "flag": true,
                     "label": "hello", "size": [1, 2], "offset": [3, 4, 5],
                     "weights": [1, 2, 3, 4], "turn": [0, 0.70710678, 0, 0.70710678],
                     "tint": [1, 0.5, 0], "gear": "Reverse", "numbers": [3, 1, 2],
                     "target": "Garage/Door", "partner": "Garage/Door",
                     "targets": ["Garage", null, "Car/Wheel"]}],
     "children": [{"name": "Wheel", "active": false, "position": [0, -1, 0]}]},
    {"name": "Garage",
     "children": [{"name": "Door",
                   "components": [{"type": "FileProbe", "enabled": false,
                                   "tint": [0, 0, 1, 0.5]}]}]}
  ]})");

  ASSERT_TRUE(engine_.LoadSceneNow("Fields"));
  // Silence matters here: every field below was accepted without a remark.
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(engine_.activeSceneName(), "Fields");
  ASSERT_EQ(engine_.rootCount(), 2u);

  SceneObject& car = *engine_.root(0);
  EXPECT_EQ(car.name(), "Car");
  EXPECT_EQ(car.tag(), "Player");
  EXPECT_TRUE(car.activeSelf());
  EXPECT_EQ(car.transform().localPosition(), glm::vec3(1, 2, 3));
  // The file gives angles in degrees about the axes, so [0, 90, 0] must equal a quarter turn about
  // y.
  ExpectSameRotation(car.transform().localRotation(), QuarterTurnAboutY());
  EXPECT_EQ(car.transform().localScale(), glm::vec3(2, 2, 2));
  ASSERT_EQ(car.childCount(), 1u);
  SceneObject& wheel = *car.child(0);
  EXPECT_EQ(wheel.name(), "Wheel");
  // The tag an object gets when the file names none.
  EXPECT_EQ(wheel.tag(), "Untagged");
  EXPECT_FALSE(wheel.activeSelf());
  EXPECT_FALSE(wheel.activeInHierarchy());
  // The child's offset (0, -1, 0) is scaled by 2 to (0, -2, 0), the turn about y leaves it alone,
  // and the parent's (1, 2, 3) is added, which makes (1, 0, 3).
  EXPECT_LT(glm::distance(wheel.transform().position(), glm::vec3(1, 0, 3)), 1e-5f);

  const Probe& probe = ProbeOn("Car");
  EXPECT_TRUE(probe.enabled());
  EXPECT_EQ(probe.count, -7);
  EXPECT_EQ(probe.speed, 2.5f);
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.label, "hello");
  EXPECT_EQ(probe.size, glm::vec2(1, 2));
  EXPECT_EQ(probe.offset, glm::vec3(3, 4, 5));
  EXPECT_EQ(probe.weights, glm::vec4(1, 2, 3, 4));
  ExpectSameRotation(probe.turn, QuarterTurnAboutY());
  // Three numbers in the file leave the alpha at 1; the door's tint below gives a fourth.
  EXPECT_EQ(probe.tint, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(probe.gear, Gear::Reverse);
  EXPECT_EQ(probe.numbers, (std::vector<int32_t>{3, 1, 2}));

  SceneObject& door = Object("Garage/Door");
  // The same path, "Garage/Door", was written for both fields. The type of the reference decides
  // whether it yields the object or the probe on it.
  EXPECT_EQ(probe.target.get(), &door);
  EXPECT_EQ(probe.partner.get(), door.GetComponent<Probe>());
  ASSERT_EQ(probe.targets.size(), 3u);
  EXPECT_EQ(probe.targets[0].get(), &Object("Garage"));
  // A null in the list keeps its place, so the entries after it do not move up.
  EXPECT_EQ(probe.targets[1].get(), nullptr);
  // The wheel is inactive, yet a reference still finds it.
  EXPECT_EQ(probe.targets[2].get(), &wheel);

  EXPECT_FALSE(ProbeOn("Garage/Door").enabled());
  EXPECT_EQ(ProbeOn("Garage/Door").tint, (Color{0, 0, 1, 0.5f}));
}

struct Refusal {
  const char* what;
  // Prefab name to its JSON, written to disk before the load.
  std::map<std::string, std::string> prefabs;
  const char* scene;  // written as assets/scenes/Bad.json; null: no file
  std::string message;
  bool messageIsPrefix = false;  // for the parser's own wording
};

TEST_F(SceneFileTest, RefusesABadFileWithOneMessageNamingFileAndPlace) {
  // The tilde in "Hinge~2" is deliberate. Places are given as JSON pointers, in which "~" is
  // written "~0" and "/" is written "~1", so the override key "Lid/Hinge~2" must be reported as
  // "Lid~1Hinge~02".
  const std::string box =
      R"({"name": "Box", "children": [{"name": "Lid", "children": [{"name": "Hinge~2"}]}]})";
  // A place counts from zero: the first component of the first child of the second root is
  // /objects/1/children/0/components/0. Messages start with assets/ although the engine runs on a
  // temporary folder here. A fault in a prefab is reported under the prefab's file, not the
  // scene's.
  const std::vector<Refusal> refusals = {
      {"unknown component type",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/type: unknown component type 'Nope'"},
      {"unknown field",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "FileProbe", "Nope": 1}]}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/Nope: unknown field 'Nope' of FileProbe"},
      {"wrong field type",
       {},
       R"({"objects": [{"name": "A"}, {"name": "B", "children": [
           {"name": "C", "components": [{"type": "FileProbe", "count": "three"}]}]}]})",
       "assets/scenes/Bad.json: /objects/1/children/0/components/0/count: expected an integer"},
      {"unknown operation",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "FileProbe", "onPress": [
           {"target": "A", "component": "FileProbe", "op": "Nope"}]}]}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/onPress/0/op: unknown operation 'Nope' of "
       "FileProbe"},
      {"dangling reference",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "FileProbe", "target": "A/Gone"}]}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/target: no object 'A/Gone'"},
      {"reference to an object without the component",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "FileProbe", "partner": "B"}]},
                       {"name": "B"}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/partner: no FileProbe on 'B'"},
      {"event target without the component",
       {},
       R"({"objects": [{"name": "A", "components": [{"type": "FileProbe", "onPress": [
           {"target": "B", "component": "FileProbe", "op": "Ping"}]}]}, {"name": "B"}]})",
       "assets/scenes/Bad.json: /objects/0/components/0/onPress/0/target: no FileProbe on 'B'"},
      {"bad JSON",
       {},
       R"({"objects": [{"name": "A",}]})",
       "assets/scenes/Bad.json: parse error at line 1, column ",
       true},
      {"missing file", {}, nullptr, "assets/scenes/Bad.json: cannot open the file"},
      {"escaped pointer into an override",
       {{"Box", box}},
       R"({"objects": [{"prefab": "Box", "overrides": {"Lid/Hinge~2": {"active": 1}}}]})",
       "assets/scenes/Bad.json: /objects/0/overrides/Lid~1Hinge~02/active: expected true or "
       "false"},
      {"override of a path the prefab lacks, reported in the instancing prefab",
       {{"Shelf",
         R"({"name": "Shelf", "children": [{"prefab": "Box", "overrides": {"Nope": {}}}]})"},
        {"Box", box}},
       R"({"objects": [{"prefab": "Shelf"}]})",
       "assets/scenes/prefabs/Shelf.json: /children/0/overrides/Nope: no object 'Nope' in prefab "
       "'Box'"},
      {"prefab that contains itself",
       {{"Loop", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})"}},
       R"({"objects": [{"prefab": "Loop"}]})",
       "assets/scenes/prefabs/Loop.json: /children/0/prefab: prefabs nested too deeply"},
  };

  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const fs::path file = dir_.path() / "scenes" / "Bad.json";
    // Removes the file of the round before, so the case with a null scene really finds none.
    // Prefab files are overwritten but stay, so a case must not count on one being absent.
    fs::remove(file);
    if (refusal.scene) WriteScene("Bad", refusal.scene);
    for (const auto& [name, json] : refusal.prefabs) WritePrefab(name, json);
    log_.clear();

    EXPECT_FALSE(engine_.LoadSceneNow("Bad"));
    // No scene was loaded before, so a root here would be a remnant of the refused file.
    EXPECT_EQ(engine_.rootCount(), 0u);
    // Exactly one message, even when objects around the fault could have led to more; it also
    // guards log_[0] below.
    ASSERT_EQ(log_.size(), 1u);
    if (refusal.messageIsPrefix) {
      EXPECT_TRUE(log_[0].starts_with(refusal.message)) << log_[0];
    } else {
      EXPECT_EQ(log_[0], refusal.message);
    }
  }

  // A name that could leave the scenes folder is refused before any file is opened.
  log_.clear();
  EXPECT_FALSE(engine_.LoadSceneNow("../Bad"));
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "assets/scenes/../Bad.json: not a plain name (letters, digits, '_' and '-' "
                      "only)"}));
}

TEST_F(SceneFileTest, ARefusedFileLeavesTheRunningSceneRunning) {
  // The scene that must survive. Its counterpart fails because 1.5 is not rounded for an integer
  // field.
  WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "FileProbe"}]}]})");
  WriteScene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "FileProbe",
                                                                  "count": 1.5}]}]})");
  ASSERT_TRUE(engine_.LoadSceneNow("Good"));
  Frame();
  SceneObject* keeper = engine_.Find("Keeper");
  ASSERT_EQ(ProbeOn("Keeper").updates, 1);

  engine_.LoadScene("Bad");
  // Two frames after the request: enough for it to be carried out, and a repeated attempt would
  // show as a second log line.
  Frame();
  Frame();

  EXPECT_EQ(log_,
            (std::vector<std::string>{
                "assets/scenes/Bad.json: /objects/0/components/0/count: expected an integer"}));
  EXPECT_EQ(engine_.activeSceneName(), "Good");
  EXPECT_EQ(engine_.rootCount(), 1u);
  // The pointer itself is compared, so reloading an equal scene would not pass.
  EXPECT_EQ(engine_.Find("Keeper"), keeper);
  // One update before the request and two after it: the failed load cost the running scene no
  // frame.
  EXPECT_EQ(ProbeOn("Keeper").updates, 3);
}

TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndAdditionsWithoutSharingState) {
  // Paths inside the prefab resolve from each instance's root; those the scene file writes into
  // an instance resolve from the scene's roots.
  WritePrefab("Box", R"({"name": "Box", "components": [{"type": "FileProbe", "target": "."}],
    "children": [{"name": "Lid",
                  "components": [{"type": "FileProbe", "count": 1, "target": "Lid/Hinge",
                                  "targets": ["."],
                                  "onPress": [{"target": "Lid", "component": "FileProbe",
                                               "op": "TakeInt", "arg": 1}]}],
                  "children": [{"name": "Hinge"}]}]})");
  WriteScene("Boxes", R"({"objects": [
    {"prefab": "Box", "name": "BoxA", "position": [1, 2, 3],
     "overrides": {"Lid": {"active": false,
                           "FileProbe": {"count": 5,
                                         "targets": ["BoxB", "BoxB/Lid", "BoxA/Lid/Hinge"],
                                         "onPress": [{"target": "BoxB", "component": "SceneObject",
                                                      "op": "SetActive", "arg": false}]}}},
     "components": [{"type": "FileProbe", "label": "added", "target": "BoxB"}],
     "children": [{"name": "Extra"}]},
    {"prefab": "Box", "name": "BoxB"}
  ]})");

  ASSERT_TRUE(engine_.LoadSceneNow("Boxes")) << log_.front();
  SceneObject& boxA = Object("BoxA");
  SceneObject& boxB = Object("BoxB");
  EXPECT_EQ(boxA.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(boxB.transform().localPosition(), glm::vec3(0, 0, 0));
  // "." in the prefab means the root of that instance, so the two boxes must not point at each
  // other or at a shared original.
  EXPECT_EQ(ProbeOn("BoxA").target.get(), &boxA);
  EXPECT_EQ(ProbeOn("BoxB").target.get(), &boxB);

  // The instance's own component and child come after the prefab's.
  ASSERT_EQ(boxA.componentCount(), 2u);
  // The cast holds because only FileProbe components were written onto BoxA: the prefab's at index
  // 0 and the scene's at index 1.
  const Probe& added = static_cast<const Probe&>(*boxA.component(1));
  EXPECT_EQ(added.label, "added");
  // Written by the scene file, so "BoxB" is looked up among the scene's roots and not inside the
  // box.
  EXPECT_EQ(added.target.get(), &boxB);
  ASSERT_EQ(boxA.childCount(), 2u);
  EXPECT_EQ(boxA.child(1)->name(), "Extra");
  EXPECT_EQ(boxB.childCount(), 1u);

  const Probe& lidA = ProbeOn("BoxA/Lid");
  EXPECT_FALSE(Object("BoxA/Lid").activeSelf());
  EXPECT_EQ(lidA.count, 5);
  // The override does not mention target, so the prefab's "Lid/Hinge" still applies, resolved
  // inside BoxA.
  EXPECT_EQ(lidA.target.get(), &Object("BoxA/Lid/Hinge"));
  // An override replaces a list as a whole: three entries, not the prefab's one followed by three.
  ASSERT_EQ(lidA.targets.size(), 3u);
  EXPECT_EQ(lidA.targets[0].get(), &boxB);
  EXPECT_EQ(lidA.targets[1].get(), &Object("BoxB/Lid"));
  EXPECT_EQ(lidA.targets[2].get(), &Object("BoxA/Lid/Hinge"));

  const Probe& lidB = ProbeOn("BoxB/Lid");
  EXPECT_TRUE(Object("BoxB/Lid").activeSelf());
  // Everything on BoxB's lid is as the prefab has it, so the overrides for BoxA did not leak into
  // shared data.
  EXPECT_EQ(lidB.count, 1);
  EXPECT_EQ(lidB.target.get(), &Object("BoxB/Lid/Hinge"));
  ASSERT_EQ(lidB.targets.size(), 1u);
  EXPECT_EQ(lidB.targets[0].get(), &boxB);

  lidB.onPress.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"Lid.TakeInt(1)"}));
  // The overriding event took the place of the prefab's binding. It switches BoxB off and calls no
  // probe, which is why calls still has one entry.
  lidA.onPress.Invoke();
  EXPECT_FALSE(boxB.activeSelf());
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SceneFileTest, NestedSettingsReadByNameAndOverridesChangeOnlyWhatTheyName) {
  WritePrefab("Rig", R"({"name": "Rig", "children": [{"name": "Arm"}],
    "components": [{"type": "FileProbe",
                    "tuning": {"grip": 1.5, "anchor": ".", "gears": [1, 2]}}]})");
  // An empty override path addresses the instance's root itself. Grippy changes one member of
  // tuning and Moved the other two, so together they show each member both kept and replaced.
  WriteScene("Rigs", R"({"objects": [
    {"prefab": "Rig", "name": "Grippy", "overrides": {"": {"FileProbe": {"tuning": {"grip": 3}}}}},
    {"prefab": "Rig", "name": "Moved",
     "overrides": {"": {"FileProbe": {"tuning": {"anchor": "Moved/Arm", "gears": [4, 5, 6]}}}}}
  ]})");
  ASSERT_TRUE(engine_.LoadSceneNow("Rigs")) << (log_.empty() ? "" : log_[0]);
  const Tuning& grippy = ProbeOn("Grippy").tuning;
  EXPECT_FLOAT_EQ(grippy.grip, 3.0f);
  EXPECT_EQ(grippy.anchor.get(), &Object("Grippy"));  // the prefab's reference still binds
  EXPECT_EQ(grippy.gears, std::vector<int32_t>({1, 2}));
  const Tuning& moved = ProbeOn("Moved").tuning;
  // Not named in this override, so the prefab's 1.5 remains.
  EXPECT_FLOAT_EQ(moved.grip, 1.5f);
  EXPECT_EQ(moved.anchor.get(), &Object("Moved/Arm"));
  // As with other lists, [1, 2] is replaced by the new one and not extended.
  EXPECT_EQ(moved.gears, std::vector<int32_t>({4, 5, 6}));

  // A nested group refuses unknown names just as a component does, and the place in the message
  // runs on into the group: .../0/tuning/slip.
  WriteScene("BadRig", R"({"objects": [{"name": "R",
    "components": [{"type": "FileProbe", "tuning": {"grip": 1, "slip": 2}}]}]})");
  EXPECT_FALSE(engine_.LoadSceneNow("BadRig"));
  EXPECT_EQ(log_.back(),
            "assets/scenes/BadRig.json: /objects/0/components/0/tuning/slip: unknown field 'slip'");
}

TEST_F(SceneFileTest, APrefabReachesTheScenesTopObjectsWithALeadingSlash) {
  // Without the slash, "Hud/Clock" would be searched for inside the instance. With it, both
  // instances reach the same clock, although Hud comes after them in the scene file.
  WritePrefab("Level", R"({"name": "Level",
    "components": [{"type": "FileProbe", "target": "/Hud/Clock", "partner": "/Hud/Clock"}]})");
  WriteScene("Shared", R"({"objects": [
    {"prefab": "Level", "name": "First"}, {"prefab": "Level", "name": "Second"},
    {"name": "Hud", "children": [{"name": "Clock", "components": [{"type": "FileProbe"}]}]}
  ]})");
  ASSERT_TRUE(engine_.LoadSceneNow("Shared")) << (log_.empty() ? "" : log_[0]);
  EXPECT_EQ(ProbeOn("First").target.get(), &Object("Hud/Clock"));
  EXPECT_EQ(ProbeOn("Second").partner.get(), &ProbeOn("Hud/Clock"));

  WritePrefab("Lost",
              R"({"name": "Lost", "components": [{"type": "FileProbe", "target": "/Nope"}]})");
  WriteScene("Dangling", R"({"objects": [{"prefab": "Lost"}]})");
  // The path is written in the prefab, so the message names Lost.json and a place in it, and not
  // the scene that uses it.
  EXPECT_FALSE(engine_.LoadSceneNow("Dangling"));
  EXPECT_EQ(log_.back(),
            "assets/scenes/prefabs/Lost.json: /components/0/target: no object '/Nope'");
}

TEST_F(SceneFileTest, EventsCallTheBoundOperationsInOrder) {
  // Button gives each operation that needs one an argument of its own. Slider and Toggle give
  // none, so theirs has to come from the Invoke call.
  WriteScene("Widgets", R"({"objects": [
    {"name": "Button", "components": [{"type": "FileProbe", "onPress": [
      {"target": "Panel", "component": "FileProbe", "op": "Ping"},
      {"target": "Panel", "component": "FileProbe", "op": "TakeInt", "arg": 7},
      {"target": "Panel", "component": "FileProbe", "op": "TakeFloat", "arg": 2.5},
      {"target": "Panel", "component": "FileProbe", "op": "TakeString", "arg": "hi"},
      {"target": "Panel", "component": "FileProbe", "op": "TakeBool", "arg": true},
      {"target": "Panel", "component": "FileProbe", "op": "TakeObject", "arg": "Lamp"},
      {"target": "Lamp", "component": "SceneObject", "op": "SetActive", "arg": false}]}]},
    {"name": "Slider", "components": [{"type": "FileProbe", "onPress": [
      {"target": "Panel", "component": "FileProbe", "op": "TakeFloat"}]}]},
    {"name": "Toggle", "components": [{"type": "FileProbe", "onPress": [
      {"target": "Lamp", "component": "SceneObject", "op": "SetActive"}]}]},
    {"name": "Panel", "components": [{"type": "FileProbe"}]},
    {"name": "Lamp"}
  ]})");
  ASSERT_TRUE(engine_.LoadSceneNow("Widgets")) << log_.front();
  const Event& button = ProbeOn("Button").onPress;
  const Event& slider = ProbeOn("Slider").onPress;
  const Event& toggle = ProbeOn("Toggle").onPress;
  SceneObject& lamp = Object("Lamp");

  // The file's arguments win over the one the widget passes.
  button.Invoke(EventArg{int32_t{42}});
  EXPECT_EQ(calls, (std::vector<std::string>{"Panel.Ping()", "Panel.TakeInt(7)",
                                             "Panel.TakeFloat(2.5)", "Panel.TakeString(hi)",
                                             "Panel.TakeBool(true)", "Panel.TakeObject(Lamp)"}));
  EXPECT_FALSE(lamp.activeSelf());

  toggle.Invoke(EventArg{true});
  EXPECT_TRUE(lamp.activeSelf());
  calls.clear();
  slider.Invoke(EventArg{0.25f});
  EXPECT_EQ(calls, (std::vector<std::string>{"Panel.TakeFloat(0.25)"}));
  EXPECT_TRUE(log_.empty());

  calls.clear();
  // A string cannot be passed to a float operation, so the call is dropped and one line is logged
  // instead.
  slider.Invoke(EventArg{std::string("loud")});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(
      log_,
      (std::vector<std::string>{"FileProbe.TakeFloat: expected a number argument, got a string"}));

  // A destroyed target is passed over; the rest of the event still runs.
  log_.clear();
  engine_.Destroy(&Object("Panel"));
  // Lets a frame pass so that the destruction has taken effect before the events run.
  Frame();
  // Makes sure the lamp is on, so that seeing it off afterwards proves the last binding of button
  // ran.
  toggle.Invoke(EventArg{true});
  // Six bindings point at the destroyed panel and are skipped without a message; the seventh still
  // switches the lamp off. Needs no argument, as the file supplies them all.
  button.Invoke();
  EXPECT_FALSE(lamp.activeSelf());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log_.empty());
}

// Root objects named Obj0..; the first points at the last, so binding waits for the whole file.
std::string ManyObjects(int count, const std::string& badField = "", int badAt = -1) {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < count; ++i) objects.push_back({{"name", "Obj" + std::to_string(i)}});
  // The outer braces make the component list, here with a single entry.
  objects[0]["components"] = {
      {{"type", "FileProbe"}, {"target", "Obj" + std::to_string(count - 1)}}};
  if (badAt >= 0) objects[badAt]["components"] = {{{"type", "FileProbe"}, {badField, 1}}};
  return nlohmann::json{{"objects", objects}}.dump();
}

TEST_F(SceneFileTest, AsyncLoadBuildsOverSeveralFramesAndSwitchesWhenDone) {
  WriteScene("Old", R"({"objects": [{"name": "Keeper"}]})");
  // Large enough that building it takes more than one frame, which partlyBuilt checks below.
  WriteScene("Big", ManyObjects(700));
  ASSERT_TRUE(engine_.LoadSceneNow("Old"));

  const std::shared_ptr<SceneLoadOperation> op = engine_.LoadSceneAsync("Big");
  float last = op->progress();
  int partlyBuilt = 0;
  // The limit turns a load that never finishes into a failed assertion instead of a hang.
  for (int frame = 0; frame < 10000 && !op->isDone(); ++frame) {
    // While progress is still zero, frames alone would run through the limit in no time; the pause
    // gives the load real time to get going.
    if (op->progress() == 0.0f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frame();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    // Once the load is done the new scene is active, so the checks for the old one below no longer
    // apply.
    if (op->isDone()) break;
    EXPECT_LT(op->progress(), 1.0f);
    // Until the switch the old scene stays complete and active; objects built so far must not
    // show.
    EXPECT_EQ(engine_.activeSceneName(), "Old");
    EXPECT_NE(engine_.Find("Keeper"), nullptr);
    if (op->progress() > 0.0f) ++partlyBuilt;
  }

  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty());
  EXPECT_EQ(op->progress(), 1.0f);
  // Progress strictly between 0 and 1 was seen after at least two frames, so the work was spread
  // out and not done in one go.
  EXPECT_GE(partlyBuilt, 2);
  EXPECT_EQ(engine_.activeSceneName(), "Big");
  EXPECT_EQ(engine_.rootCount(), 700u);
  EXPECT_EQ(engine_.Find("Keeper"), nullptr);
  // The reference goes from the first object to the last, so it can only be bound once all 700
  // exist.
  EXPECT_EQ(ProbeOn("Obj0").target.get(), engine_.Find("Obj699"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(SceneFileTest, AsyncLoadOfARefusedFileReportsItAndKeepsTheOldScene) {
  WriteScene("Old", R"({"objects": [{"name": "Keeper"}]})");
  // The fault sits at object 600 of 700, well into the file, so refusing it late must be as clean
  // as refusing it early.
  WriteScene("Broken", ManyObjects(700, "Nope", 600));
  ASSERT_TRUE(engine_.LoadSceneNow("Old"));
  // One file that can be read but is refused, and one that does not exist; both must end the
  // operation in the same way.
  const struct {
    const char* scene;
    std::string message;
  } cases[] = {
      {"Broken",
       "assets/scenes/Broken.json: /objects/600/components/0/Nope: unknown field 'Nope' of "
       "FileProbe"},
      {"Absent", "assets/scenes/Absent.json: cannot open the file"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    log_.clear();
    const std::shared_ptr<SceneLoadOperation> op = engine_.LoadSceneAsync(c.scene);
    for (int frame = 0; frame < 10000 && !op->isDone(); ++frame) {
      if (op->progress() == 0.0f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frame();
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->error(), c.message);
    // The text held by the operation is also logged, once, even though several frames may have
    // passed.
    EXPECT_EQ(log_, std::vector<std::string>{c.message});
    EXPECT_EQ(engine_.activeSceneName(), "Old");
    // Only Keeper is left: whatever was made of the refused scene must not end up among the roots.
    EXPECT_EQ(engine_.rootCount(), 1u);
    EXPECT_NE(engine_.Find("Keeper"), nullptr);
  }
}

TEST(GameScene, LoadsWithoutComplaint) {
  TemporaryStore store;  // the game always plays on a save
  std::vector<std::string> log;
  // Set up before the engine, so messages from its construction are collected too; log comes first
  // because the capture writes into it.
  const Log::Capture capture([&](std::string_view line) { log.emplace_back(line); });
  // The folder with the game's real assets, set by the build, in place of a temporary one.
  Engine engine(PARKING_ASSETS_DIR);
  ASSERT_TRUE(engine.LoadSceneNow("Game"));
  // One frame, so that complaints raised when components first run are caught as well as those
  // from loading.
  engine.Tick(1.0 / 60.0);
  // A build without a remote settings address says so once a run, and that is all.
  for (const std::string& line : log) {
    // rfind with position 0 can match only at the start of the line, so this tests for a prefix.
    EXPECT_EQ(line.rfind("remote settings are off", 0), 0u) << line;
  }
  EXPECT_EQ(engine.activeSceneName(), "Game");
  EXPECT_NE(engine.Find("Hud/Clock"), nullptr);
}

}  // namespace
