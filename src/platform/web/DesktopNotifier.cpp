// A browser page has no desktop notification service and runs no programs: every message fails
// once with a reason the reminders log, and the game plays on without them.
#include "platform/notify/DesktopNotifier.h"

DesktopNotifier::DesktopNotifier() = default;

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Send(Message, std::string) {
  Fail("a browser page has no desktop notification service");
}

void DesktopNotifier::Run(std::vector<std::string>) {}

void DesktopNotifier::WaitUntilIdle() {}

std::vector<std::string> DesktopNotifier::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

void DesktopNotifier::Fail(std::string error) {
  std::lock_guard lock(mutex_);
  errors_.push_back(std::move(error));
}
