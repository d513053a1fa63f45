#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// A level scene replayed with the pilot at the wheel, to pin down the simulation: on a fresh save
// the scene's level is loaded headless, settles, and the pilot parks its car through the car's own
// `Move` over a fixed number of frames of a fixed time step; then the save is written out and read
// back from its file. The same code built the same way gives the same digest on every run and on
// every machine, so a change that moves the simulation shows up as a changed digest.
struct ReplaySettings {
  std::filesystem::path assets;
  std::filesystem::path saveFolder;  // emptied first; the player's own save is never used
  std::string scene;
  int32_t frames = 0;  // after the settling frames
  double frameTime = 1.0 / 60.0;
};

struct ReplayDigest {
  std::string pose;   // 16 hex digits: the car's final world position and rotation, bit for bit
  std::string save;   // 16 hex digits: every row of the save after the drive, in key order
  std::string where;  // the car's final position and the save's size, for a reader of a mismatch
};

// Turns remote settings off for the rest of the run. Nothing when the scene is refused or holds no
// car or no bay.
std::optional<ReplayDigest> ReplayWithPilot(const ReplaySettings& settings);
