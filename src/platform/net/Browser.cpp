/*
 * Hands an address to the opener set through SetOpener, or to SDL when none is set, after checking
 * its scheme.
 */
#include "platform/net/Browser.h"

#include <SDL.h>

#include <string>

#include "platform/engine/Log.h"

namespace browser {

namespace {

Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}

bool IsAllowed(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://") || url.starts_with("market://");
}

}  // namespace

bool OpenUrl(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Write("not opening '" + std::string(url) + "': only http, https and market links");
    return false;
  }
  if (CurrentOpener()) return CurrentOpener()(url);
  // SDL takes a C string, and a string_view need not end in a null, hence the copy.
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
