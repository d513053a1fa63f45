/*
 * Holds two process-wide flags, the quit request and the developer switch; the request is atomic,
 * so that taking it reads and clears it in one step.
 */
#include "platform/app/Application.h"

#include <atomic>

namespace {

std::atomic<bool> quitting{false};
bool developer = false;

}  // namespace

void Application::Quit() {
  quitting = true;
}

bool Application::quitRequested() {
  return quitting;
}

bool Application::TakeQuitRequest() {
  return quitting.exchange(false);
}

bool Application::developerMode() {
  return developer;
}

void Application::setDeveloperMode(bool on) {
  developer = on;
}
