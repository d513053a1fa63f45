#include "platform/net/RemoteAddress.h"

#include "platform/engine/Log.h"

#ifndef PARKING_REMOTE_URL
#define PARKING_REMOTE_URL ""
#endif

namespace remote_address {

namespace {

struct State {
  std::string base = PARKING_REMOTE_URL;
  bool toldOff = false;  // every scene asks; the log says it once
};

State& state() {
  static State s;
  return s;
}

bool HasScheme(std::string_view address) {
  return address.find("://") != std::string_view::npos;
}

}  // namespace

const std::string& Base() {
  return state().base;
}

void SetBase(std::string base) {
  state() = State{std::move(base), false};
}

std::optional<std::string> Resolve(std::string_view address) {
  if (HasScheme(address)) return std::string(address);
  State& s = state();
  if (s.base.empty()) {
    if (!s.toldOff) {
      Log::Write(
          "remote settings are off: this build has no address for them (PARKING_REMOTE_URL); "
          "the copies shipped with the game stand in");
      s.toldOff = true;
    }
    return std::nullopt;
  }
  std::string_view base = s.base;
  while (base.ends_with('/')) base.remove_suffix(1);
  while (address.starts_with('/')) address.remove_prefix(1);
  return std::string(base) + "/" + std::string(address);
}

}  // namespace remote_address
