#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree: the build's assets folder links to the one beside it.
fs::path SourceTree() {
  // canonical resolves the link before parent_path is taken; the parent of the unresolved link
  // would be the build folder. It throws if the assets folder does not exist.
  return fs::canonical(PARKING_ASSETS_DIR).parent_path() / "src";
}

struct Include {
  std::string file;  // relative to src/
  std::string header;
  bool quoted;
};

// `#include "a/b.h"` or `#include <c.h>`: the header and whether it is quoted.
bool ParseInclude(std::string_view text, std::string& header, bool& quoted) {
  // Only blanks may precede the '#', so an include behind // is not counted, while "#  include"
  // with inner blanks is. quoted may already be changed when the result is false, so read the
  // outputs only on true.
  const size_t hash = text.find_first_not_of(" \t");
  if (hash == std::string_view::npos || text[hash] != '#') return false;
  const size_t word = text.find_first_not_of(" \t", hash + 1);
  if (word == std::string_view::npos || text.compare(word, 7, "include") != 0) return false;
  const size_t open = text.find_first_of("<\"", word + 7);
  if (open == std::string_view::npos) return false;
  quoted = text[open] == '"';
  const size_t close = text.find(quoted ? '"' : '>', open + 1);
  if (close == std::string_view::npos) return false;
  header = text.substr(open + 1, close - open - 1);
  return true;
}

std::vector<Include> IncludesOf(const fs::path& src) {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    std::string header;
    bool quoted = false;
    while (std::getline(in, text)) {
      if (ParseInclude(text, header, quoted)) {
        found.push_back({fs::relative(entry.path(), src).string(), header, quoted});
      }
    }
  }
  return found;
}

// Without a slash, find returns npos and the whole string comes back: "platform/ui/Text.h" gives
// "platform", but "main.cpp" gives "main.cpp". A file directly under src/ is therefore held to the
// game's rule.
std::string TopFolder(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// The layers of the design: the platform never includes the game, and the game reaches the
// libraries behind the platform (window, GL, physics, the store, HTTP, pictures) only through it.
TEST(Layers, TheIncludeLinesOfTheSourceTreeKeepToTheLayerTable) {
  const std::set<std::string> game{"state", "level",   "manager", "promotion", "transitions",
                                   "menu",  "cameras", "garage",  "rewards",   "hud"};
  const std::string_view platformOnly[] = {"SDL",
                                           "epoxy/",
                                           "GL/",
                                           "btBullet",
                                           "Bullet",
                                           "LinearMath/",
                                           "BulletDynamics/",
                                           "BulletCollision/",
                                           "sqlite3",
                                           "curl/",
                                           "stb_",
                                           "gio/",
                                           "glib"};
  auto platformsOwn = [&](const std::string& header) {
    for (std::string_view prefix : platformOnly) {
      if (header.starts_with(prefix)) return true;
    }
    return false;
  };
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
    if (!inPlatform && platformsOwn(i.header)) {
      faults.push_back(i.file + " (game) includes " + i.header + ", which is the platform's");
    }
  }
  EXPECT_THAT(faults, ::testing::IsEmpty());
}

// Inside the platform, each folder builds only on the ones below it: the engine at the bottom,
// then the services, the UI, the car kit, and the app that wires them at the top. No include
// runs back up, and folders of one rank know nothing of each other: the renderer, for one, draws
// the UI's draw list that the frame's owner (app) hands it and never asks the UI for it.
TEST(Layers, ThePlatformsFoldersIncludeOnlyTheFoldersBelowThem) {
  const std::map<std::string, int> rank{{"engine", 0},  {"physics", 1}, {"audio", 1}, {"input", 1},
                                        {"net", 1},     {"render", 2},  {"ui", 3},    {"car", 4},
                                        {"parking", 5}, {"pilot", 6},   {"adsdk", 4}, {"notify", 1},
                                        {"app", 7},     {"web", 8}};
  const fs::path platform = SourceTree() / "platform";
  std::vector<std::string> faults;
  for (const auto& entry : fs::directory_iterator(platform)) {
    const std::string folder = entry.path().filename().string();
    if (entry.is_directory() && !rank.contains(folder)) faults.push_back(folder + " has no rank");
  }
  for (const Include& i : IncludesOf(platform)) {
    if (!i.quoted || !i.header.starts_with("platform/")) continue;
    const std::string from = TopFolder(i.file);
    const std::string to = TopFolder(i.header.substr(9));
    if (from == to || !rank.contains(from) || !rank.contains(to)) continue;
    if (rank.at(to) >= rank.at(from))
      faults.push_back("platform/" + i.file + " includes " + i.header);
  }
  EXPECT_THAT(faults, ::testing::IsEmpty());
}

// The save's keys as src/state/SavedKeys.h declares them: whole keys, the words of indexed
// families ("Star" + index, index + "Ring0") and the prefixes of keys made at run time.
struct SavedKeyNames {
  std::set<std::string> whole;
  std::vector<std::string> after;   // families whose index follows the word
  std::vector<std::string> before;  // families whose index leads
  std::vector<std::string> prefixes;

  bool Spell(std::string_view text) const {
    const auto digits = [](std::string_view s) {
      return !s.empty() &&
             std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.contains(std::string(text))) return true;
    for (const std::string& word : after) {
      if (text.starts_with(word) && digits(text.substr(word.size()))) return true;
    }
    for (const std::string& word : before) {
      if (text.ends_with(word) && digits(text.substr(0, text.size() - word.size()))) return true;
    }
    for (const std::string& prefix : prefixes) {
      if (text.starts_with(prefix)) return true;
    }
    return false;
  }
};

// The first quoted text after `marker` on the line, or nothing.
std::optional<std::string> QuotedAfter(std::string_view line, std::string_view marker) {
  const size_t at = line.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t open = line.find('"', at + marker.size());
  const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(open + 1, close - open - 1));
}

SavedKeyNames DeclaredKeys(const fs::path& src) {
  std::ifstream in(src / "state" / "SavedKeys.h");
  SavedKeyNames names;
  for (std::string line; std::getline(in, line);) {
    for (std::string_view type :
         {"constexpr IntKey ", "constexpr FloatKey ", "constexpr StringKey "}) {
      if (auto key = QuotedAfter(line, type)) names.whole.insert(*key);
    }
    if (auto word = QuotedAfter(line, "constexpr IndexedKey<")) {
      (line.find("IndexPlace::AfterWord") != std::string::npos ? names.after : names.before)
          .push_back(*word);
    }
    if (auto prefix = QuotedAfter(line, "constexpr KeyPrefix ")) names.prefixes.push_back(*prefix);
  }
  return names;
}

// A line's code without its comment: from a "//" at the start or after a blank.
std::string_view CodeOf(std::string_view line) {
  for (size_t at = line.find("//"); at != std::string_view::npos; at = line.find("//", at + 2)) {
    if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
  }
  return line;
}

// The string literals of a line of code, each with whether a member follows it (", &"): such a
// literal names a field of a scene or remote file, not a key.
std::vector<std::pair<std::string, bool>> LiteralsOf(std::string_view code) {
  std::vector<std::pair<std::string, bool>> found;
  for (size_t open = code.find('"'); open != std::string_view::npos; open = code.find('"', open)) {
    size_t close = open + 1;
    while (close < code.size() && code[close] != '"') close += code[close] == '\\' ? 2 : 1;
    if (close >= code.size()) break;
    size_t next = code.find_first_not_of(" \t", close + 1);
    bool member = next != std::string_view::npos && code[next] == ',';
    if (member) {
      next = code.find_first_not_of(" \t", next + 1);
      member = next != std::string_view::npos && code[next] == '&';
    }
    found.emplace_back(std::string(code.substr(open + 1, close - open - 1)), member);
    open = close + 1;
  }
  return found;
}

// Every string literal of the code outside src/state that spells a saved key: the keys are named
// in one place, and the kits take the ones they persist from the game.
TEST(Layers, OnlyTheStateFolderSpellsASavedKey) {
  const fs::path src = SourceTree();
  const SavedKeyNames keys = DeclaredKeys(src);
  ASSERT_GT(keys.whole.size(), 30u);
  ASSERT_GT(keys.after.size() + keys.before.size() + keys.prefixes.size(), 5u);
  // The ad network's name for a placement's reward, which only happens to be the coins' key.
  const std::set<std::string> notKeys{"platform/adsdk/AdSdk.h:\"Coins\""};
  std::vector<std::string> faults;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    const std::string file = fs::relative(entry.path(), src).string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") || file.starts_with("state/")) {
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.find("#include") != std::string::npos) continue;
      for (const auto& [text, member] : LiteralsOf(CodeOf(line))) {
        if (member || notKeys.contains(file + ":\"" + text + "\"") || !keys.Spell(text)) continue;
        faults.push_back(file + ":" + std::to_string(number) + " spells \"" + text + "\"");
      }
    }
  }
  EXPECT_THAT(faults, ::testing::IsEmpty());
}

}  // namespace
