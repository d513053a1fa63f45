/*
 * Builds a throwaway asset tree under the temp folder where everything is a symlink except one
 * prefab, written as a real file. The constructor links folder by folder, leaving out the next one
 * to open up each time, then reads the source prefab, appends shifted copies of its obstacles and
 * writes the result. The destructor removes the tree again.
 */
#include "support/GeneratedLevel.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kCell = 25.0f;

// Every entry of `from` linked into `into`, except the names in `except`.
void LinkAll(const fs::path& from, const fs::path& into, const std::vector<std::string>& except) {
  fs::create_directories(into);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (std::find(except.begin(), except.end(), name) != except.end()) continue;
    // The link target is the path as iterated, so `from` must be absolute: a relative target would
    // be resolved from the link's own folder.
    fs::create_symlink(entry.path(), into / name);
  }
}

// Grid cells around the centre, nearest first, the centre itself left out.
std::vector<std::pair<int, int>> CellsAround(int count) {
  std::vector<std::pair<int, int>> cells;
  // Wide enough that the resize below only cuts: a count of 9 gives reach 4, which is 80 cells.
  const int reach = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))) + 1;
  for (int x = -reach; x <= reach; ++x) {
    for (int z = -reach; z <= reach; ++z) {
      if (x != 0 || z != 0) cells.emplace_back(x, z);
    }
  }
  // Distance is counted in square rings, and the stable sort keeps scan order within a ring: 9
  // cells are the 8 neighbours, then (-2, -2).
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return std::max(std::abs(a.first), std::abs(a.second)) <
           std::max(std::abs(b.first), std::abs(b.second));
  });
  cells.resize(static_cast<size_t>(count));
  return cells;
}

// Points into `level`, or is null when no direct child has the name; the prefab is then written
// without copies and the count stays 0.
nlohmann::ordered_json* ObstaclesOf(nlohmann::ordered_json& level) {
  for (nlohmann::ordered_json& child : level["children"]) {
    if (child.value("name", "") == "Obstacles") return &child;
  }
  return nullptr;
}

}  // namespace

GeneratedLevel::GeneratedLevel(const fs::path& assets, const std::string& levelPrefab, int times) {
  root_ = fs::temp_directory_path() / ("parking-generated-" + std::to_string(getpid()) + "-" +
                                       levelPrefab + "x" + std::to_string(times));
  // Clears what an earlier process with the same id may have left, since create_symlink fails on
  // an existing name.
  fs::remove_all(root_);
  LinkAll(assets, root_, {"scenes"});
  LinkAll(assets / "scenes", root_ / "scenes", {"prefabs"});
  const fs::path prefabs = root_ / "scenes" / "prefabs";
  const std::string file = levelPrefab + ".json";
  // The prefab itself must not be linked, or the write at the end would go through the link into
  // the source assets.
  LinkAll(assets / "scenes" / "prefabs", prefabs, {file});
  nlohmann::ordered_json level;
  std::ifstream(assets / "scenes" / "prefabs" / file) >> level;
  if (nlohmann::ordered_json* obstacles = ObstaclesOf(level)) {
    nlohmann::ordered_json& children = (*obstacles)["children"];
    // A snapshot, because appending to `children` while iterating it would invalidate the
    // iterators.
    const nlohmann::ordered_json original = children;
    int copy = 0;
    // The original set counts as one, so 3 times adds two copies, and 1 or less adds none.
    for (const auto& [x, z] : CellsAround(std::max(times, 1) - 1)) {
      ++copy;
      for (nlohmann::ordered_json obstacle : original) {
        nlohmann::ordered_json position =
            obstacle.value("position", nlohmann::ordered_json{0, 0, 0});
        // Cell (-1, 2) shifts a copy by -25 in x and +50 in z; the height stays.
        position[0] = position[0].get<float>() + static_cast<float>(x) * kCell;
        position[2] = position[2].get<float>() + static_cast<float>(z) * kCell;
        obstacle["position"] = position;
        obstacle["name"] = obstacle.value("name", obstacle.value("prefab", "Obstacle")) + " " +
                           std::to_string(copy);
        children.push_back(std::move(obstacle));
      }
    }
    obstacles_ = static_cast<int>(children.size());
  }
  std::ofstream(prefabs / file) << level.dump(1);
}

GeneratedLevel::~GeneratedLevel() {
  // The error code overload keeps a failed removal from throwing out of the destructor. Symlinks
  // are removed without following them, so their targets stay.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}
