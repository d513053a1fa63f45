/*
 * Finds data folders relative to the program's own path, read from the Linux link /proc/self/exe.
 */
#include "platform/engine/ExecutableFolder.h"

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : exe.parent_path();
}

std::optional<std::filesystem::path> FindDataFolder(std::string_view name) {
  const std::filesystem::path here = ExecutableFolder();
  for (const std::filesystem::path& place :
       {here / name, here.parent_path() / name, here.parent_path() / "share" / "parking" / name}) {
    // With an error code, a place that cannot be examined counts as no match and the search goes
    // on.
    std::error_code error;
    if (std::filesystem::is_directory(place, error)) return place;
  }
  return std::nullopt;
}
