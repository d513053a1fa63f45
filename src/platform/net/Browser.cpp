#include "platform/net/Browser.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;
#endif

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/net/WebAddress.h"

namespace browser {

namespace {

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

constexpr std::string_view kStorePrefix = "market://details?id=";
constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

// The store's page of an app: "market://details?id=<package>", optionally "&..." after it.
bool IsStoreLink(std::string_view url) {
  if (url.size() > WebAddress::kMaxBytes || !url.starts_with(kStorePrefix)) return false;
  const std::string_view rest = url.substr(kStorePrefix.size());
  const std::string_view package = rest.substr(0, rest.find('&'));
  const auto inPackage = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
  };
  return !package.empty() && std::all_of(package.begin(), package.end(), inPackage) &&
         HasOnlyAddressCharacters(rest);
}

bool IsAllowed(std::string_view url) {
  return ParseWebAddress(url).has_value() || IsStoreLink(url);
}

// An allowed link as this platform can open it: neither the desktop nor a browser has the store's
// app, so a store link becomes its web page (the query after the package goes along).
std::string ForThisPlatform(std::string_view url) {
  if (!IsStoreLink(url)) return std::string(url);
  return std::string(kStoreWebPage).append(url.substr(kStorePrefix.size()));
}

#ifdef __EMSCRIPTEN__
bool HandToSystem(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Write("cannot open " + url + ": " + SDL_GetError());
  return false;
}
#else
// xdg-open with its input and output on /dev/null: what it and the browser it starts have to
// say stays out of the game's log. It is reaped on a thread of its own, never waited for here.
bool HandToSystem(const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  char program[] = "xdg-open";
  std::string address = url;
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Write("cannot open " + url + ": xdg-open does not start (" + std::strerror(error) + ")");
    return false;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
#endif

}  // namespace

bool OpenUrl(std::string_view url) {
  if (!Destination(url)) {
    Log::Write("not opening '" + std::string(url) +
               "': only well-formed http, https and store links of at most 2048 bytes");
    return false;
  }
  const std::string link = ForThisPlatform(url);
  if (CurrentOpener()) return CurrentOpener()(link);
  return HandToSystem(link);
}

std::optional<std::string> Destination(std::string_view url) {
  if (!IsAllowed(url)) return std::nullopt;
  // The link as opened must hold too: a store link near the size cap grows past it here.
  const std::optional<WebAddress> address = ParseWebAddress(ForThisPlatform(url));
  if (!address) return std::nullopt;
  return address->host;
}

std::string_view ApplicationIdentifier() {
  return "com.parkingstudio.parking";
}

void SetOpener(Opener opener) {
  CurrentOpener() = std::move(opener);
}

}  // namespace browser
