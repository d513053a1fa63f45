/*
 * Drives a real engine one frame at a time and compares the hook names that recording components
 * append to a shared journal with an expected order. Each test builds objects with Recorded, hands
 * them to the engine, ticks, and empties the journal with Take between phases, so an expectation
 * covers only what happened since the last Take. The scene-switch tests also write scene files
 * into the temporary asset folder and load them by name. A setup step registered for the whole
 * program reports through a global journal pointer, which stays null except while one test
 * listens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/SceneSetup.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kStep = 0.02;  // one frame = one fixed step

class LifecycleTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the engine, whose teardown still records hooks
  // Declared before the engine, whose constructor takes its path; the folder is therefore also
  // destroyed after the engine.
  TempDir assets;
  Engine engine{assets.path()};

  // Moves the entries out and leaves an empty journal in the same object, so components that were
  // given it go on recording there.
  Journal Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndSceneOrder) {
  auto parent = Recorded("A", journal);
  parent->AddChild(Recorded("B", journal));
  engine.AddRoot(std::move(parent));
  engine.AddRoot(Recorded("C", journal));
  // No frame has run yet: AddRoot itself wakes and enables the whole subtree, finishing both hooks
  // of a parent before its child's.
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                  "C.OnEnable"));

  engine.Tick(kStep);
  // Start waits for the first frame. Each phase then visits the whole scene before the next
  // begins, and a tick of exactly one step gives one FixedUpdate per object.
  EXPECT_THAT(Take(), ElementsAre("A.Start", "B.Start", "C.Start", "A.FixedUpdate", "B.FixedUpdate",
                                  "C.FixedUpdate", "A.Update", "B.Update", "C.Update",
                                  "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilShown) {
  auto parent = Recorded("Hidden", journal, /*active=*/false);
  parent->AddChild(Recorded("Child", journal));
  SceneObject& hidden = engine.AddRoot(std::move(parent));
  engine.Tick(kStep);
  EXPECT_THAT(Take(), IsEmpty());
  // The child's own flag was never cleared; it counts as inactive through its parent.
  EXPECT_FALSE(hidden.child(0)->activeInHierarchy());
  EXPECT_EQ(engine.FindWithTag("Untagged"), nullptr);

  hidden.SetActive(true);
  EXPECT_THAT(Take(),
              ElementsAre("Hidden.Awake", "Hidden.OnEnable", "Child.Awake", "Child.OnEnable"));
  engine.Tick(kStep);
  EXPECT_EQ(Take().front(), "Hidden.Start");

  hidden.SetActive(false);
  hidden.SetActive(true);  // creation runs once; enabling every time
  EXPECT_THAT(Take(), ElementsAre("Hidden.OnDisable", "Child.OnDisable", "Hidden.OnEnable",
                                  "Child.OnEnable"));
}

TEST_F(LifecycleTest, CreationRunsForADisabledComponentButEnablingWaits) {
  auto object = Recorded("R", journal, /*active=*/false);
  // Awake depends on the object being active, OnEnable also on the component's own flag, so
  // showing the object triggers only the first.
  object->component(0)->setEnabled(false);
  SceneObject& added = engine.AddRoot(std::move(object));
  added.SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("R.Awake"));
  added.component(0)->setEnabled(true);
  EXPECT_THAT(Take(), ElementsAre("R.OnEnable"));
}

// Counts before it waits, so the first increment needs no frame. The loop has no exit, and each
// resumption writes through the pointer, so the counter must outlive the last tick that resumes
// the routine.
Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await WaitForNextFrame{};
  }
}

TEST_F(LifecycleTest, DisablingStopsUpdatesButNotRoutines) {
  SceneObject& object = engine.AddRoot(Recorded("R", journal));
  Component& recorder = *object.component(0);
  int frames = 0;
  recorder.StartRoutine(CountFrames(&frames));
  engine.Tick(kStep);
  recorder.setEnabled(false);
  Take();
  engine.Tick(kStep);
  engine.Tick(kStep);
  EXPECT_THAT(Take(), IsEmpty());
  // One step from StartRoutine plus three ticks makes 4, although the recorder was disabled for
  // the last two ticks.
  EXPECT_EQ(frames, 4);  // first step at start, then one per frame
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEndsRoutines) {
  SceneObject& object = engine.AddRoot(Recorded("R", journal));
  object.AddChild(Recorded("Child", journal));
  int frames = 0;
  const RoutineHandle routine = object.component(0)->StartRoutine(CountFrames(&frames));
  engine.Tick(kStep);
  Take();

  engine.Destroy(&object);
  EXPECT_EQ(engine.Find("R/Child"), object.child(0));  // still there until the frame ends
  engine.Tick(kStep);
  // The doomed objects still get all their updates in this frame. After that, the whole subtree is
  // disabled before any of it is destroyed.
  EXPECT_THAT(Take(), ElementsAre("R.FixedUpdate", "Child.FixedUpdate", "R.Update", "Child.Update",
                                  "R.LateUpdate", "Child.LateUpdate", "R.OnDisable",
                                  "Child.OnDisable", "R.OnDestroy", "Child.OnDestroy"));
  EXPECT_EQ(engine.Find("R"), nullptr);
  EXPECT_FALSE(routine.running());
  // Compared with a saved count, so the test does not depend on whether the routine still stepped
  // in the frame of its destruction.
  const int framesAtDestroy = frames;
  engine.Tick(kStep);
  EXPECT_EQ(frames, framesAtDestroy);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  SceneObject& object = engine.AddRoot(Recorded("R", journal));
  Ref<Component> weak = object.component(0);
  // Unlike a destroyed object, which can be found until the frame ends, a destroyed component
  // vanishes from lookups immediately; its removal from the object and the clearing of the weak
  // reference are checked after the tick.
  engine.Destroy(object.component(0));
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);  // hidden from lookups at once
  engine.Tick(kStep);
  EXPECT_EQ(object.componentCount(), 0u);
  EXPECT_FALSE(weak);
}

// A scene-setup step that notes, while a test listens, what it found of the two scenes.
Journal* setupJournal = nullptr;

// Writes "setup old" if the outgoing scene still exists and "setup fresh" if the incoming one
// already does. A bare "setup" thus proves that the step ran between the two.
void NoteSetup() {
  if (!setupJournal) return;
  const Engine& engine = Engine::Get();
  setupJournal->push_back(std::string("setup") + (engine.Find("Old") ? " old" : "") +
                          (engine.Find("Fresh") ? " fresh" : ""));
}

const scene_setup::Registration noteSetup(&NoteSetup);

class SceneSwitchTest : public LifecycleTest {
 protected:
  void WriteScene(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(assets.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and is complete when a test loads it.
    std::ofstream(assets.path() / "scenes" / (name + ".json")) << json;
  }
};

TEST_F(SceneSwitchTest, SwitchesAtTheEndOfTheFrameAndKeepsSurvivors) {
  WriteScene("Next", R"({"objects": [{"name": "Fresh"}]})");
  SceneObject& survivor = engine.AddRoot(Recorded("Keeper", journal));
  engine.DontDestroyOnLoad(&survivor);
  engine.AddRoot(Recorded("Old", journal));
  engine.Tick(kStep);
  Take();

  engine.LoadScene("Next");
  // LoadScene only makes a request; the old scene lasts until the tick completes.
  EXPECT_NE(engine.Find("Old"), nullptr);
  engine.Tick(kStep);
  EXPECT_EQ(engine.Find("Old"), nullptr);
  EXPECT_NE(engine.Find("Fresh"), nullptr);
  // Comparing addresses shows that the survivor is the same object and not a recreated one.
  EXPECT_EQ(engine.Find("Keeper"), &survivor);
  EXPECT_EQ(engine.activeSceneName(), "Next");
  const Journal seen = Take();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Old.OnDestroy"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Keeper.OnDestroy"), 0);
}

TEST_F(SceneSwitchTest, SetupStepsRunAfterTheOldSceneEndsAndBeforeTheNewOneIsCreated) {
  WriteScene("Next", R"({"objects": [{"name": "Fresh"}]})");
  engine.AddRoot(Recorded("Old", journal));
  engine.Tick(kStep);
  Take();
  setupJournal = &journal;
  engine.LoadScene("Next");
  engine.Tick(kStep);
  // Switches without a tick. Fresh now belongs to the outgoing scene, so the second bare "setup"
  // shows that it was gone before the step ran.
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  setupJournal = nullptr;
  const Journal seen = Take();
  // Drops the frame's ordinary updates, which come before the first teardown hook.
  const Journal fromTheEnd(std::find(seen.begin(), seen.end(), "Old.OnDisable"), seen.end());
  EXPECT_THAT(fromTheEnd, ElementsAre("Old.OnDisable", "Old.OnDestroy", "setup", "setup"));
}

TEST_F(SceneSwitchTest, FindByTagAndTypeSeeActiveObjectsOnly) {
  // Added first with the same tag, so it would win by scene order if inactive objects counted.
  auto hidden = Recorded("Hidden", journal, false);
  hidden->setTag("Manager");
  engine.AddRoot(std::move(hidden));
  auto shown = Recorded("Shown", journal);
  shown->setTag("Manager");
  SceneObject& visible = engine.AddRoot(std::move(shown));
  EXPECT_EQ(engine.FindWithTag("Manager"), &visible);
  EXPECT_EQ(engine.FindObjectsWithTag("Manager").size(), 1u);
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(), visible.component(0));
}

// Lookups by tag are kept between changes of the tree; every kind of change shows at once.
TEST_F(SceneSwitchTest, FindByTagSeesEveryChangeOfTheTreeAtOnce) {
  SceneObject& first = engine.AddRoot(Recorded("First", journal));
  first.setTag("Manager");
  SceneObject& holder = engine.AddRoot(Recorded("Holder", journal));
  EXPECT_EQ(engine.FindWithTag("Manager"), &first);
  // Asked before any such object exists, so that a remembered miss would show up in the lookup
  // after the player is tagged.
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);

  SceneObject& player = holder.AddChild(Recorded("Player", journal));
  player.setTag("Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &player);
  holder.SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
  holder.SetActive(true);
  EXPECT_EQ(engine.FindWithTag("Player"), &player);

  first.setTag("Untagged");
  EXPECT_EQ(engine.FindWithTag("Manager"), nullptr);
  // Tagged before it joins the tree, whereas the player was tagged afterwards; both orders must
  // reach the lookup.
  auto later = Recorded("Later", journal);
  later->setTag("Manager");
  SceneObject& second = holder.AddChild(std::move(later));
  EXPECT_EQ(engine.FindWithTag("Manager"), &second);
  first.setTag("Manager");
  EXPECT_EQ(engine.FindWithTag("Manager"), &first);  // scene order: the first root wins

  engine.Destroy(&first);
  engine.Tick(kStep);
  EXPECT_EQ(engine.FindWithTag("Manager"), &second);
  // Takes its children with it, so both tags lose their last bearer in one frame.
  engine.Destroy(&holder);
  engine.Tick(kStep);
  EXPECT_EQ(engine.FindWithTag("Manager"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
}

}  // namespace
