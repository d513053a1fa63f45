#include "platform/net/Browser.h"

#include <SDL.h>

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

// The store's page of an app: "market://details?id=<package>", optionally "&..." after it.
bool IsStoreLink(std::string_view url) {
  constexpr std::string_view kPrefix = "market://details?id=";
  if (url.size() > WebAddress::kMaxBytes || !url.starts_with(kPrefix)) return false;
  const std::string_view rest = url.substr(kPrefix.size());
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

}  // namespace

bool OpenUrl(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Write("not opening '" + std::string(url) +
               "': only well-formed http, https and store links of at most 2048 bytes");
    return false;
  }
  if (CurrentOpener()) return CurrentOpener()(url);
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    Log::Write("cannot open " + std::string(url) + ": " + SDL_GetError());
    return false;
  }
  return true;
}

std::string_view ApplicationIdentifier() {
  return "com.parkingstudio.parking";
}

void SetOpener(Opener opener) {
  CurrentOpener() = std::move(opener);
}

}  // namespace browser
