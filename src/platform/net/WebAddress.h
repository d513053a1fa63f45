#pragma once

#include <optional>
#include <string>
#include <string_view>

// A web address from outside the game (a scene file, the remote text), checked before anything
// is opened or fetched with it.
struct WebAddress {
  static constexpr size_t kMaxBytes = 2048;

  std::string scheme;  // "http" or "https"
  std::string host;    // lower case; an IPv6 literal keeps its brackets
};

// The parts of a well-formed http or https address, or nullopt: at most kMaxBytes, only the
// characters an address may hold (no space, no control character, nothing outside ASCII), a host
// of letters, digits, dots and hyphens or a bracketed IPv6 literal, an optional numeric port, no
// user name before the host, and a path, query or fragment only after it.
std::optional<WebAddress> ParseWebAddress(std::string_view text);

// Whether every byte of `text` may stand in an address (RFC 3986's unreserved, reserved and '%').
bool HasOnlyAddressCharacters(std::string_view text);
