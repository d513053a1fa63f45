#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree: the build's assets folder links to the one beside it.
fs::path SourceTree() {
  return fs::canonical(PARKING_ASSETS_DIR).parent_path() / "src";
}

struct Include {
  std::string file;  // relative to src/
  std::string header;
  bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& src) {
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    while (std::getline(in, text)) {
      std::smatch m;
      if (std::regex_search(text, m, line)) {
        found.push_back({fs::relative(entry.path(), src).string(), m[2], m[1] == "\""});
      }
    }
  }
  return found;
}

std::string TopFolder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// The layers of the design: the platform never includes the game, and the game reaches the
// libraries behind the platform (window, GL, physics, the store, HTTP, pictures) only through it.
TEST(Layers, TheIncludeLinesOfTheSourceTreeKeepToTheLayerTable) {
  const std::set<std::string> game{"state",       "level", "manager", "ads",     "promotion",
                                   "transitions", "menu",  "cameras", "rewards", "notify"};
  static const std::regex platformOnly(
      R"(^(SDL|epoxy/|GL/|btBullet|Bullet|LinearMath/|BulletDynamics/|BulletCollision/|sqlite3|curl/|stb_))");
  const fs::path src = SourceTree();
  std::vector<std::string> faults;
  for (const auto& entry : fs::directory_iterator(src)) {
    const std::string folder = entry.path().filename().string();
    if (entry.is_directory() && folder != "platform" && !game.contains(folder)) {
      faults.push_back("src/" + folder + " is in no layer");
    }
  }
  for (const Include& i : IncludesOf(src)) {
    const bool inPlatform = TopFolder(i.file) == "platform";
    if (inPlatform && i.quoted && game.contains(TopFolder(i.header))) {
      faults.push_back(i.file + " (platform) includes the game's " + i.header);
    }
    if (!inPlatform && std::regex_search(i.header, platformOnly)) {
      faults.push_back(i.file + " (game) includes " + i.header + ", which is the platform's");
    }
  }
  EXPECT_THAT(faults, ::testing::IsEmpty());
}

}  // namespace
