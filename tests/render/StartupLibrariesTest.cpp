#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The files the dynamic linker opened, from its own account of them (LD_DEBUG=files writes
// "file=NAME [0];  needed by ..." or "...;  dynamically loaded by ..." for each).
std::set<std::string> OpenedFiles(const std::string& account) {
  std::set<std::string> files;
  std::istringstream lines(account);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("file=");
    if (at == std::string::npos) continue;
    const size_t start = at + 5;
    files.insert(line.substr(start, line.find_first_of(" \t", start) - start));
  }
  return files;
}

// With remote settings off (the default build) and no reminder due, the game opens its window,
// draws the garage's first frame and quits without ever loading libcurl or GIO and what they
// pull in.
TEST(StartupLibrariesTest, TheFirstFrameLoadsNeitherTheHttpNorTheNotificationLibrary) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TempDir scratch;
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const ProcessResult run = RunProcess(
      PARKING_EXECUTABLE,
      {"--scene", "Garage", "--frames", "1", "--data-dir", (scratch.path() / "data").string()},
      scratch,
      {"LD_DEBUG=files",
       "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
  ASSERT_EQ(run.status, 0) << "the game did not start and quit cleanly";
  const std::set<std::string> opened = OpenedFiles(run.err);
  EXPECT_THAT(opened, Contains(StartsWith("libSDL2")));  // the account is complete
  EXPECT_THAT(opened, Contains(HasSubstr("swrast_dri")));
  EXPECT_THAT(opened, Not(Contains(HasSubstr("libcurl"))));
  EXPECT_THAT(opened, Not(Contains(HasSubstr("libgio"))));
  EXPECT_THAT(opened, Not(Contains(HasSubstr("libssl"))));
}

}  // namespace
