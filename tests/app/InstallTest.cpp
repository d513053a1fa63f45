#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDesktopFileValidator = "/usr/bin/desktop-file-validate";

// A PNG's width and height, from its header.
std::pair<int, int> PictureSize(const fs::path& file) {
  unsigned char header[24] = {};
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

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
  // The desktop's menus pick the icon of the size they draw from the hicolor theme.
  for (int size : {48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = share / "icons" / "hicolor" / folder / "apps" / "parking.png";
    EXPECT_EQ(PictureSize(icon), std::make_pair(size, size)) << icon;
  }
  if (fs::exists(kDesktopFileValidator)) {
    const ProcessResult validation = RunProcess(
        kDesktopFileValidator, {(share / "applications" / "parking.desktop").string()}, prefix);
    EXPECT_EQ(validation.status, 0) << validation.out << validation.err;
    EXPECT_EQ(validation.out + validation.err, "");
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
