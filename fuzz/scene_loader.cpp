// Loads arbitrary scene files (and the prefabs they place) through the real loader, on the
// start-up path and the asynchronous one, with every component type of the game registered.
// Input: the scene, then optionally "\n--prefab--\n" and the text of prefab "P1", "P2", ...
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefabMarker = "\n--prefab--\n";
constexpr size_t kMaxPrefabs = 4;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() < kMaxPrefabs) {
    const size_t marker = input.find(kPrefabMarker);
    if (marker == std::string_view::npos) break;
    parts.push_back(input.substr(0, marker));
    input.remove_prefix(marker + kPrefabMarker.size());
  }
  parts.push_back(input);
  return parts;
}

const fs::path& AssetsDir() {
  static const fs::path dir = [] {
    const fs::path made = fs::temp_directory_path() / ("scene-fuzz-" + std::to_string(getpid()));
    fs::create_directories(made / "scenes" / "prefabs");
    return made;
  }();
  return dir;
}

void WriteFile(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteInput(std::string_view input) {
  const fs::path scenes = AssetsDir() / "scenes";
  for (size_t i = 1; i <= kMaxPrefabs; ++i)
    fs::remove(scenes / "prefabs" / ("P" + std::to_string(i) + ".json"));
  const std::vector<std::string_view> parts = Parts(input);
  WriteFile(scenes / "S.json", parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    WriteFile(scenes / "prefabs" / ("P" + std::to_string(i) + ".json"), parts[i]);
  }
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

// What reaches the log is one line with no control character: a key may hold a newline or an
// escape sequence, and the log writes those out as escapes.
void RequirePrintable(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    Require(!IsControl(byte));
    const bool c1 = byte == 0xc2 && i + 1 < line.size() &&
                    static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(line[i + 1]) <= 0x9f;
    Require(!c1);
  }
}

// A refusal names a file under assets/ and is logged as one printable line.
void RequireRefusalShape(const std::string& error) {
  Require(error.starts_with("assets/scenes/"));
  Log::Write(error);
}

std::string LoadAsync(const SceneLoader& loader) {
  SceneLoadOperation op(loader, "S");
  while (!op.isDone() && !op.readyToActivate()) {
    op.Step(SceneLoader::kMaxObjects);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return op.error();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Log::Capture checked(RequirePrintable);
  // Some component constructors reach for the running engine; none is attached to it here.
  static Engine engine(AssetsDir());
  WriteInput(std::string_view(reinterpret_cast<const char*>(data), size));

  const SceneLoader loader(AssetsDir());
  SceneLoader::Result result = loader.Load("S");
  if (!result.error.empty()) {
    RequireRefusalShape(result.error);
    Require(result.roots.empty());
  }
  // Both paths read and build alike, so they agree on whether and why a file is refused.
  Require(LoadAsync(loader) == result.error);
  return 0;
}
