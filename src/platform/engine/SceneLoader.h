#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneObject.h"

class SceneBuilder;

// A parsed scene or prefab file and the name it is reported under.
struct SceneDocument {
  std::string display;                                 // "assets/scenes/Game.json"
  std::shared_ptr<const nlohmann::ordered_json> json;  // null when the file was refused
  std::string refusal;                                 // why, then
};

// Prefab files read so far, by prefab name; a refused one keeps its message, with no JSON.
using PrefabCache = std::map<std::string, SceneDocument, std::less<>>;

// Builds scene object trees from the JSON files under `<assets>/scenes/`:
//   {"objects": [{"name": "Car", "tag": "Player", "active": true, "position": [0, 0, 0],
//                 "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "Timer", "TimerLabel": "Hud/Clock"}],
//                 "children": [...]},
//                {"prefab": "Level0", "name": "Level0",
//                 "overrides": {"Bay/Marking": {"active": false, "Renderer": {"Color": [1, 0,
//                 0]}}}}]}
// Prefabs live in `scenes/prefabs/<Name>.json` as one object. References are '/'-separated object
// paths: from the scene's roots in a scene file, from the instance root in a prefab ("." is the
// root itself); a path that starts with "/" starts at the scene's roots from any file. Override
// values resolve like the file that holds them.
//
// Files come from players' machines and mods as much as from us, so every limit below refuses a
// file with a message instead of letting it take the game's memory, stack or time.
class SceneLoader {
 public:
  // Bytes of one file; only regular files are read (never a FIFO, a device or a folder).
  static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
  // Arrays and objects inside one another in one file: room for kMaxObjectDepth object levels.
  static constexpr int kMaxJsonDepth = 160;
  // Objects inside one another, prefab roots included, across files.
  static constexpr int kMaxObjectDepth = 64;
  // Objects of a scene once its prefabs are placed.
  static constexpr size_t kMaxObjects = 100'000;

  struct Result {
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::string error;  // empty on success
  };

  explicit SceneLoader(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

  // Reads and builds the whole scene at once.
  Result Load(std::string_view sceneName) const;

  // Throw SceneError for a missing, unreadable, oversized or malformed file, or a name that is
  // not plain.
  SceneDocument ReadScene(std::string_view sceneName) const;
  SceneDocument ReadPrefab(std::string_view prefabName) const;
  // Reads, ahead of building, the prefabs a document uses (and theirs), so that building does
  // not wait for the disk. Files that fail keep their message for the builder to report.
  void Preload(const nlohmann::ordered_json& document, PrefabCache& cache) const;
  // Reads the scene and every prefab it uses; throws SceneError when the scene would have more
  // than kMaxObjects objects.
  SceneDocument ReadWithPrefabs(std::string_view sceneName, PrefabCache& prefabs) const;

 private:
  SceneDocument Read(std::string_view folder, std::string_view name) const;

  std::filesystem::path assetsDir_;
};

// An asynchronous scene load: the file is read and parsed on a worker thread, the objects are
// built on the main thread a few hundred per frame, and the scene is switched to at the end of
// the frame in which building finished. `progress` climbs to 0.9 while building, then 1 when the
// scene is active.
class SceneLoadOperation : public AsyncOperation {
 public:
  SceneLoadOperation(const SceneLoader& loader, std::string_view sceneName);
  ~SceneLoadOperation() override;

  // Builds up to `budget` objects; sets error() when the file is refused.
  void Step(size_t budget);
  bool readyToActivate() const { return built_; }
  // The files are still being read on the worker thread.
  bool reading() const;
  const std::string& sceneName() const { return sceneName_; }
  std::vector<std::unique_ptr<SceneObject>> TakeRoots();
  void MarkActivated() { Finish(); }

 private:
  struct Read {
    SceneDocument scene;
    PrefabCache prefabs;
  };

  const SceneLoader& loader_;
  std::string sceneName_;
  std::future<Read> reading_;
  std::unique_ptr<SceneBuilder> builder_;
  bool built_ = false;
};
