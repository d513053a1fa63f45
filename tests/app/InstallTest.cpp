#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// `cmake --install` lays the game out as a system does, away from the build: the installed
// program finds its scenes, fonts, surface pictures and icons under share/parking.
TEST(InstallTest, TheInstalledGameFindsAllItsDataAwayFromTheBuild) {
  TempDir prefix;
  const ProcessResult install =
      RunProcess(PARKING_CMAKE_COMMAND,
                 {"--install", PARKING_BINARY_DIR, "--prefix", prefix.path().string()}, prefix);
  ASSERT_EQ(install.status, 0) << install.err;
  const fs::path share = prefix.path() / "share";
  for (const fs::path& file :
       {prefix.path() / "bin" / "parking", share / "applications" / "parking.desktop",
        share / "parking" / "assets" / "scenes" / "Garage.json",
        share / "parking" / "fonts" / "DejaVuSans.ttf",
        share / "parking" / "fonts" / "materialdesignicons-webfont.ttf",
        share / "parking" / "surfaces" / "Asphalt.png",
        share / "parking" / "icons" / "parking.png"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }

  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the test command starts Xvfb";
  TempDir scratch;
  // As in the screenshot test: the child's windowed exit skips the leak check.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const ProcessResult run = RunProcess(
      (prefix.path() / "bin" / "parking").string(),
      {"--scene", "Garage", "--frames", "3", "--data-dir", (scratch.path() / "data").string(),
       "--screenshot", (scratch.path() / "shot.png").string()},
      scratch, {"ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("not found"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("cannot read"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(scratch.path() / "shot.png"));
}

}  // namespace
