/*
 * Drives coroutine-style routines through an engine ticked by hand and checks at which point of a
 * frame each one resumes. The fixture adds one root object whose recorder writes its lifecycle
 * hooks to a journal, and the routines write to the same journal, so a single ordered list shows
 * how both interleave. StartRoutine runs a routine up to its first wait, and later ticks carry it
 * on. Tests clear the journal between setup and the frame under test, so the expected lists hold
 * just that frame's entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "support/Journal.h"
#include "support/TempDir.h"

namespace {

using ::testing::ElementsAre;

// A finished-on-demand operation, like a download.
class ManualOperation : public AsyncOperation {
 public:
  void Complete() { Finish(); }
};

class RoutineTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the engine, whose teardown still records hooks
  TempDir assets;
  Engine engine{assets.path()};
  // The unchecked cast relies on Recorded putting its Recorder first among the components.
  Recorder& owner = *static_cast<Recorder*>(engine.AddRoot(Recorded("R", journal)).component(0));

  void Ticks(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) engine.Tick(seconds);
  }
};

Routine Steps(Journal* journal) {
  journal->push_back("first");
  // Everything above this wait runs inside StartRoutine itself, so "first" is in the journal
  // before any tick.
  co_await WaitForNextFrame{};
  journal->push_back("second");
}

TEST_F(RoutineTest, FirstStepRunsWhenStartedTheRestInTheNextFrameAfterUpdate) {
  owner.StartRoutine(Steps(&journal));
  EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "first"));
  journal.clear();
  engine.Tick(0.02);
  EXPECT_THAT(journal,
              ElementsAre("R.Start", "R.FixedUpdate", "R.Update", "second", "R.LateUpdate"));
}

Routine EndOfFrame(Journal* journal) {
  co_await WaitForEndOfFrame{};
  journal->push_back("end of frame");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterLateUpdateOfTheSameFrame) {
  // This first tick uses up R.Start, which would otherwise appear in the frame being checked.
  engine.Tick(0.02);
  journal.clear();
  owner.StartRoutine(EndOfFrame(&journal));
  engine.Tick(0.02);
  EXPECT_THAT(journal, ElementsAre("R.FixedUpdate", "R.Update", "R.LateUpdate", "end of frame"));
}

Routine Timed(Journal* journal, bool realTime, float seconds) {
  if (realTime) {
    co_await WaitForSecondsRealtime{seconds};
  } else {
    co_await WaitForSeconds{seconds};
  }
  journal->push_back(realTime ? "real" : "scaled");
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsAndFixedStepsButNotRealTime) {
  const auto count = [this](const char* entry) {
    return std::count(journal.begin(), journal.end(), entry);
  };
  // Both waits begin at scale zero, so the 60 ticks below move the real clock past 0.5 s while
  // scaled time stands still.
  Time::setTimeScale(0.0f);
  owner.StartRoutine(Timed(&journal, false, 0.5f));
  owner.StartRoutine(Timed(&journal, true, 0.5f));
  Ticks(60);  // 1.2 s of real time
  EXPECT_EQ(count("real"), 1);
  EXPECT_EQ(count("scaled"), 0);
  EXPECT_EQ(count("R.FixedUpdate"), 0);

  Time::setTimeScale(1.0f);
  // 24 ticks give 0.48 s and two more give 0.52 s, so each check stands a full frame away from 0.5
  // s and rounding cannot decide it.
  Ticks(24);  // 0.48 s
  EXPECT_EQ(count("scaled"), 0);
  Ticks(2);
  EXPECT_EQ(count("scaled"), 1);
  // The 60 frozen ticks add no fixed steps, which leaves one for each of the 24 + 2 ticks since
  // the scale came back.
  EXPECT_EQ(count("R.FixedUpdate"), 26);
}

TEST_F(RoutineTest, FrameTimeIsCappedAndFixedStepsCatchUp) {
  journal.clear();
  engine.Tick(5.0);
  // The cap applies to the frame's delta but not to the real clock, which still moves the full 5
  // s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 5.0f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R.FixedUpdate"), 16);  // 1/3 s of 0.02
}

Routine Child(Journal* journal) {
  journal->push_back("child starts");
  co_await WaitForNextFrame{};
  journal->push_back("child ends");
}

Routine Parent(Journal* journal) {
  journal->push_back("parent starts");
  // The child starts at once in the parent's call, and the parent resumes in the same frame in
  // which the child ends.
  co_await Child(journal);
  journal->push_back("parent goes on");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
  journal.clear();
  const RoutineHandle handle = owner.StartRoutine(Parent(&journal));
  EXPECT_TRUE(handle.running());
  engine.Tick(0.02);
  EXPECT_THAT(journal, ElementsAre("parent starts", "child starts", "R.Start", "R.FixedUpdate",
                                   "R.Update", "child ends", "parent goes on", "R.LateUpdate"));
  EXPECT_FALSE(handle.running());
}

Routine Forever(int* steps) {
  for (;;) {
    ++*steps;
    co_await WaitForSeconds{0.125f};
  }
}

TEST_F(RoutineTest, StopByHandleEndsOnlyThatRoutine) {
  int stopped = 0;
  int kept = 0;
  const RoutineHandle first = owner.StartRoutine(Forever(&stopped));
  const RoutineHandle second = owner.StartRoutine(Forever(&kept));
  owner.StopRoutine(first);
  owner.StopRoutine(first);  // twice is harmless
  // Eight ticks of 1/32 s make 0.25 s. The stopped routine had already counted its step at 0
  // inside StartRoutine, hence 1 against 3.
  Ticks(8, 1.0 / 32);        // exact in binary: steps at 0, 0.125 and 0.25 s
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(kept, 3);
  EXPECT_FALSE(first.running());
  EXPECT_TRUE(second.running());
}

Routine AwaitCondition(bool* flag, Journal* journal) {
  co_await WaitUntil{[flag] { return *flag; }};
  journal->push_back("condition met");
}

Routine AwaitOperation(std::shared_ptr<ManualOperation> operation, Journal* journal) {
  co_await operation;
  journal->push_back("operation done");
}

TEST_F(RoutineTest, ConditionAndOperationWaitsResumeInTheFrameAfterTheyHold) {
  bool flag = false;
  auto operation = std::make_shared<ManualOperation>();
  owner.StartRoutine(AwaitCondition(&flag, &journal));
  owner.StartRoutine(AwaitOperation(operation, &journal));
  // Three frames pass with neither wait fulfilled. What they record is cleared, so the next frame
  // alone must show both resumptions.
  Ticks(3);
  journal.clear();
  flag = true;
  operation->Complete();
  engine.Tick(0.02);
  EXPECT_THAT(journal, ElementsAre("R.FixedUpdate", "R.Update", "condition met", "operation done",
                                   "R.LateUpdate"));
}

Routine Throws(Journal* journal) {
  co_await WaitForNextFrame{};
  throw std::runtime_error("flat tyre");
  journal->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithOneLogLineAndTheFrameGoesOn) {
  LogLines log;
  const RoutineHandle handle = owner.StartRoutine(Throws(&journal));
  Ticks(2);
  EXPECT_FALSE(handle.running());
  EXPECT_THAT(log.lines, ElementsAre("routine ended by an exception: flat tyre"));
  // The routine throws in the first tick, and the second R.Update shows that later frames still
  // run.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "R.Update"), 2);
}

}  // namespace
