/*
 * Feeds the scene loader oversized, endlessly nested or otherwise unreadable files and checks that
 * each is refused with one exact message, then checks that a scene right at the depth limit still
 * loads. Each case is a small writer function that fills a temporary scenes folder. The same bad
 * scene then goes through the immediate and the asynchronous load, and both must give the same
 * text, log it once and leave no objects behind. The folder is wiped before each case, so no case
 * sees another's files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream is closed at the end of its statement, so the whole text is on disk before
// a load opens the file. Binary mode keeps the bytes as given.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// An object with `levels` objects inside one another: {"name": "L", "children": [{...}]}.
std::string NestedObjects(int levels) {
  // Two levels give an L whose children list holds one L with an empty list.
  std::string json;
  for (int i = 0; i < levels; ++i) json += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) json += "]}";
  return json;
}

// The first level is the root object itself, so counting starts at 1: three levels give
// /objects/0/children/0/children/0.
std::string ChildPointer(int levels) {
  std::string pointer = "/objects/0";
  for (int i = 1; i < levels; ++i) pointer += "/children/0";
  return pointer;
}

// Fan<i> places Fan<i+1> ten times: eight of them make 10^8 objects from a few hundred bytes.
void WriteFanOut(const fs::path& prefabs) {
  // Fan0 to Fan6 each name the next prefab ten times and Fan7 holds ten plain leaves, which ends
  // the chain.
  for (int i = 0; i < 8; ++i) {
    std::string children;
    for (int k = 0; k < 10; ++k) {
      children += (k ? ", " : "") + (i < 7 ? R"({"prefab": "Fan)" + std::to_string(i + 1) + "\"}"
                                           : std::string(R"({"name": "Leaf"})"));
    }
    WriteFile(prefabs / ("Fan" + std::to_string(i) + ".json"),
              R"({"name": "Fan", "children": [)" + children + "]}");
  }
}

// One refused input: a label for the trace, the function that writes its files, and the full text
// expected from both loads.
struct Hostile {
  const char* what;
  std::function<void(const fs::path& scenes)> write;  // writes scenes/Bad.json and its prefabs
  std::string message;
};

class SceneFileLimitsTest : public ::testing::Test {
 protected:
  void WriteScene(const std::string& json) { WriteFile(dir_.path() / "scenes" / "Bad.json", json); }

  // Loads "Bad" asynchronously over frames and returns the operation's error.
  std::string LoadAsync() {
    const std::shared_ptr<SceneLoadOperation> op = engine_.LoadSceneAsync("Bad");
    // The deadline is in wall-clock time, so a load that never finishes fails the check below and
    // does not hang the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!op->isDone() && std::chrono::steady_clock::now() < giveUp) {
      engine_.Tick(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->isDone());
    return op->error();
  }

  // The folder comes before the engine that reads it, and the log before the capture whose
  // callback appends to it. Destruction runs in reverse, so neither is used after it is gone.
  TempDir dir_;
  Engine engine_{dir_.path()};
  std::vector<std::string> log_;
  Log::Capture capture_{[this](std::string_view line) { log_.emplace_back(line); }};
};

TEST_F(SceneFileLimitsTest, HostileFilesAreRefusedWithOneLineOnBothLoadPaths) {
  const std::string bad = "assets/scenes/Bad.json: ";
  const Hostile cases[] = {
      {"a number beyond double range",
       [](const fs::path& scenes) {
         WriteFile(scenes / "Bad.json",
                   R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})");
       },
       bad + "number overflow parsing '1e309'"},
      {"a number beyond double range in a prefab",
       [](const fs::path& scenes) {
         WriteFile(scenes / "prefabs" / "Far.json", R"({"name": "Far", "scale": [1, -1e400, 1]})");
         WriteFile(scenes / "Bad.json", R"({"objects": [{"prefab": "Far"}]})");
       },
       bad + "/objects/0/prefab: assets/scenes/prefabs/Far.json: number overflow parsing '-1e400'"},
      {"objects nested too deeply",
       [](const fs::path& scenes) {
         // One level beyond the limit, so the pointer in the message names the deepest object.
         WriteFile(scenes / "Bad.json",
                   R"({"objects": [)" + NestedObjects(SceneLoader::kMaxObjectDepth + 1) + "]}");
       },
       bad + ChildPointer(SceneLoader::kMaxObjectDepth + 1) +
           ": objects nested deeper than 64 levels"},
      {"arrays nested a hundred thousand deep",
       [](const fs::path& scenes) {
         // The brackets are never closed, so the depth has to be noticed while reading, before the
         // end of the text turns this into an ordinary parse error.
         WriteFile(scenes / "Bad.json", R"({"objects": )" + std::string(100'000, '[') + "}");
       },
       bad + "nested deeper than 160 levels"},
      {"prefabs that fan out to 10^8 objects",
       [](const fs::path& scenes) {
         WriteFanOut(scenes / "prefabs");
         WriteFile(scenes / "Bad.json", R"({"objects": [{"prefab": "Fan0"}]})");
       },
       bad + "/objects: more than 100000 objects once its prefabs are placed"},
      {"a file over the size cap",
       [](const fs::path& scenes) {
         // Trailing spaces are valid JSON, so size is the sole ground for refusal: the text before
         // them puts the file 15 bytes over the cap.
         WriteFile(scenes / "Bad.json",
                   R"({"objects": []})" + std::string(SceneLoader::kMaxFileBytes, ' '));
       },
       bad + "larger than 8 MiB"},
      {"a prefab that is a FIFO",
       [](const fs::path& scenes) {
         fs::create_directories(scenes / "prefabs");
         // A plain blocking open of a FIFO waits for a writer, and none comes here, so the file
         // type must be checked first. A failed ASSERT leaves just this lambda, not the test.
         ASSERT_EQ(::mkfifo((scenes / "prefabs" / "Pipe.json").c_str(), 0600), 0);
         WriteFile(scenes / "Bad.json", R"({"objects": [{"prefab": "Pipe"}]})");
       },
       bad + "/objects/0/prefab: assets/scenes/prefabs/Pipe.json: not a regular file"},
      {"a scene that is a device",
       [](const fs::path& scenes) {
         fs::create_directories(scenes);
         // /dev/zero never reaches an end, and the link gives it an ordinary scene name.
         fs::create_symlink("/dev/zero", scenes / "Bad.json");
       },
       bad + "not a regular file"},
      {"a scene that is a folder",
       [](const fs::path& scenes) { fs::create_directories(scenes / "Bad.json"); },
       bad + "not a regular file"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // This also clears the folder, link or FIFO an earlier case left in place of a file. Links are
    // removed without being followed.
    fs::remove_all(dir_.path() / "scenes");
    c.write(dir_.path() / "scenes");
    log_.clear();
    EXPECT_FALSE(engine_.LoadSceneNow("Bad"));
    EXPECT_EQ(log_, std::vector<std::string>{c.message});
    log_.clear();
    EXPECT_EQ(LoadAsync(), c.message);
    EXPECT_EQ(log_, std::vector<std::string>{c.message});
    // No root may remain after either load, even where the fault lies deep inside the scene.
    EXPECT_EQ(engine_.rootCount(), 0u);
  }
}

TEST_F(SceneFileLimitsTest, ScenesJustInsideTheLimitsLoad) {
  // Exactly the maximum depth, the counterpart of the refused case with one level more.
  WriteScene(R"({"objects": [)" + NestedObjects(SceneLoader::kMaxObjectDepth) + "]}");
  ASSERT_TRUE(engine_.LoadSceneNow("Bad")) << log_.front();
  std::string deepest = "L";
  // The path repeats the name once per level, so finding it proves that the innermost object was
  // built.
  for (int i = 1; i < SceneLoader::kMaxObjectDepth; ++i) deepest += "/L";
  EXPECT_NE(engine_.Find(deepest), nullptr);
}

}  // namespace
