// Opens the preferences store on arbitrary file contents: reading, writing and closing must never
// crash, whatever the file holds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

// One folder for the whole run, emptied before every input and removed at the end.
class Folder {
 public:
  Folder() {
    std::string name = (fs::temp_directory_path() / "prefs-store-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void Empty(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder run;
  const fs::path& folder = run.path();
  Empty(folder);
  std::ofstream(folder / "prefs.sqlite", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Log::Capture quiet([](std::string_view) {});
  {
    Prefs prefs(folder);
    prefs.GetInt("Coins");
    prefs.GetFloat("Volume", 1.0f);
    prefs.GetString("Car");
    prefs.HasKey("LevelNum");
    prefs.SetInt("LevelNum", prefs.GetInt("LevelNum") / 2 + 1);
    prefs.Flush();
  }
  return 0;
}
