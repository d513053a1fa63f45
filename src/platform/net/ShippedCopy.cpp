#include "platform/net/ShippedCopy.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/engine/ExecutableFolder.h"
#include "platform/net/HttpClient.h"

namespace shipped_copy {

namespace {

// A plain file name under the remote folder: no scheme, nothing that climbs out of it.
bool NamesAFile(std::string_view address) {
  return !address.empty() && address.find("://") == std::string_view::npos &&
         address.find("..") == std::string_view::npos;
}

std::optional<std::string> Read(std::string address) {
  std::string_view name = address;
  while (name.starts_with('/')) name.remove_prefix(1);
  if (!NamesAFile(name)) return std::nullopt;
  const std::optional<std::filesystem::path> assets = FindDataFolder("assets");
  if (!assets) return std::nullopt;
  std::ifstream in(*assets / "remote" / std::filesystem::path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(HttpClient::kTextCap + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  const auto length = static_cast<size_t>(in.gcount());
  if (in.bad() || length > HttpClient::kTextCap) return std::nullopt;
  text.resize(length);
  return text;
}

}  // namespace

std::future<std::optional<std::string>> ReadText(std::string address) {
#ifdef __EMSCRIPTEN__
  // In the browser the game's files lie in memory, and a thread's file access waits until the
  // page's thread is between frames: a long frame (a replay runs its whole drive in one) would
  // never see the text. Read at once.
  std::promise<std::optional<std::string>> read;
  read.set_value(Read(std::move(address)));
  return read.get_future();
#else
  return std::async(std::launch::async, Read, std::move(address));
#endif
}

}  // namespace shipped_copy
