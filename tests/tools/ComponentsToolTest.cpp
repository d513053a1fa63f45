/*
 * Runs the built parking-components program as a child process and checks its exit status, its
 * error output and the reference it prints. The printed text is compared with the committed
 * docs/components.md and searched for the types registered in the test's own process, so a type
 * registered here but not in the tool fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/ComponentRegistry.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;

const std::string kTool = std::string(PARKING_BINARY_DIR) + "/parking-components";
const std::string kReference = std::string(PARKING_SOURCE_DIR) + "/docs/components.md";

std::string FileText(const std::string& path) {
  // Binary mode keeps line ends as they are on disk; a file that cannot be opened gives an empty
  // text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where two texts differ, both ways, for a message a person can act on.
std::string FirstDifference(const std::string& committed, const std::string& generated) {
  std::istringstream a(committed);
  std::istringstream b(generated);
  std::string lineA;
  std::string lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "the texts differ only in their last line's end";
    if (!moreA || !moreB || lineA != lineB) {
      return "line " + std::to_string(line) + ":\n  committed: " + (moreA ? lineA : "(end)") +
             "\n  generated: " + (moreB ? lineB : "(end)");
    }
  }
}

TEST(ComponentsTool, EveryComponentFieldAndOperationSaysInOneLineWhatItIs) {
  TempDir scratch;
  const ProcessResult run = RunProcess(kTool, {}, scratch);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(ComponentsTool, TheCommittedReferenceIsWhatTheRegistrationsGive) {
  TempDir scratch;
  const ProcessResult run = RunProcess(kTool, {}, scratch);
  const std::string committed = FileText(kReference);
  // A plain comparison keeps both whole documents out of the failure message, which names the
  // first differing line instead.
  EXPECT_TRUE(committed == run.out)
      << "docs/components.md is not what the registrations give; regenerate it from the source "
         "folder with\n  cmake --build build --target parking-components && "
         "build/parking-components > docs/components.md\nfirst difference at "
      << FirstDifference(committed, run.out);
}

// Every type is in the reference with its description, its fields' derived types and defaults,
// and its operations' arguments; a record's members follow it.
TEST(ComponentsTool, ListsEveryTypeWithItsFieldsOperationsAndRecordMembers) {
  TempDir scratch;
  const ProcessResult run = RunProcess(kTool, {}, scratch);
  for (const ComponentType* type : ComponentRegistry::Instance().Types()) {
    // The newlines around the heading make it match a whole line, so a longer type name that
    // starts the same does not count.
    EXPECT_THAT(run.out, HasSubstr("\n### " + type->name + "\n\n" + type->description + "\n"));
  }
  // Samples of the row formats; those cut short check how a row begins and leave the rest free to
  // change.
  for (const char* row : {
           "| `SetActive` | bool | Shows (true) or hides (false) the object. |",
           "| `timerLabel` | Text | `null` | The text that shows the time. |",
           "| `tuning` | record | members below | ",
           "| `tuning.wheel.radius` | float | `0.33` | Wheel radius in metres. |",
           "| `mesh` | one of Box, RoundedBox, ",
           "| `states[].tracks[].from` | vector of 3 | `[0, 0, 0]` | ",
           "| `Steer` | bool | ",
       }) {
    EXPECT_THAT(run.out, HasSubstr(row));
  }
  EXPECT_EQ(RunProcess(kTool, {"--write"}, scratch).status, 64);
}

}  // namespace
