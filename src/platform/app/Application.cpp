#include "platform/app/Application.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/engine/Log.h"

namespace {

std::atomic<bool> quitting{false};

bool AllowedScheme(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

}  // namespace

void Application::Quit() {
  quitting = true;
}

bool Application::quitRequested() {
  return quitting;
}

void Application::OpenURL(std::string_view url) {
  if (!AllowedScheme(url)) {
    Log::Write("not opened: " + std::string(url));
    return;
  }
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    Log::Write("cannot open " + std::string(url) + ": " + SDL_GetError());
  }
}
