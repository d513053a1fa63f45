#pragma once

#include <string>
#include <utility>

#include "platform/net/RemoteAddress.h"

// The game's remote address set for the guard's lifetime, as in a build made with it: full
// addresses on its host are fetched, other hosts only when listed. Remote settings are off again
// afterwards.
class RemoteBase {
 public:
  explicit RemoteBase(std::string base, std::string otherHosts = {}) {
    remote_address::SetBase(std::move(base), otherHosts);
  }
  ~RemoteBase() { remote_address::SetBase({}); }
  RemoteBase(const RemoteBase&) = delete;
  RemoteBase& operator=(const RemoteBase&) = delete;
};
