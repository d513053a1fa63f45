#pragma once

#include <filesystem>
#include <string>

// A copy of the game's assets (links to the shipped files) in which one level prefab holds its
// obstacles `times` over: the original set where it was, and copies of it on a grid of 25 m
// cells around it, so that the level plays as before among many more obstacles.
class GeneratedLevel {
 public:
  GeneratedLevel(const std::filesystem::path& assets, const std::string& levelPrefab, int times);
  ~GeneratedLevel();
  GeneratedLevel(const GeneratedLevel&) = delete;
  GeneratedLevel& operator=(const GeneratedLevel&) = delete;

  const std::filesystem::path& assets() const { return root_; }
  int obstacles() const { return obstacles_; }

 private:
  std::filesystem::path root_;
  int obstacles_ = 0;
};
