#include "platform/app/Application.h"

#include <atomic>

namespace {

std::atomic<bool> quitting{false};

}  // namespace

void Application::Quit() {
  quitting = true;
}

bool Application::quitRequested() {
  return quitting;
}
