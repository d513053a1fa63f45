/*
 * Takes an address apart by hand and refuses it at the first thing that does not fit.
 * ParseWebAddress narrows step by step: size and characters of the whole text, the scheme, the
 * authority up to the path, then port and host. Scheme and host come out in lower case, so callers
 * can compare them byte by byte. Nothing here keeps state.
 */
#include "platform/net/WebAddress.h"

#include <algorithm>

namespace {

// Spelled out rather than left to isalnum, which follows the locale and is undefined for negative
// char values.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsAddressCharacter(char c) {
  static constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=%";
  return IsAsciiLetterOrDigit(c) || kMarks.find(c) != std::string_view::npos;
}

// The empty test is needed because all_of is true for an empty range.
bool IsHostName(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return IsAsciiLetterOrDigit(c) || c == '.' || c == '-';
  });
}

bool IsIpv6Literal(std::string_view host) {
  // Three characters are the least that leave something between the brackets; the size test also
  // keeps front() and back() off an empty view.
  if (host.size() < 3 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return std::all_of(inside.begin(), inside.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
  });
}

bool IsPort(std::string_view port) {
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool HasOnlyAddressCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAddressCharacter);
}

std::optional<WebAddress> ParseWebAddress(std::string_view text) {
  // Path, query and fragment get no other check than this one, as the steps below look only at
  // what precedes them.
  if (text.size() > WebAddress::kMaxBytes || !HasOnlyAddressCharacters(text)) return std::nullopt;
  const size_t separator = text.find("://");
  if (separator == std::string_view::npos) return std::nullopt;
  WebAddress address;
  address.scheme = Lower(text.substr(0, separator));
  if (address.scheme != "http" && address.scheme != "https") return std::nullopt;
  const std::string_view rest = text.substr(separator + 3);
  // With none of the three marks present, find_first_of gives npos and the whole rest is the
  // authority.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "user@host" is refused: it hides the real host behind a familiar name.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  // A colon with a ']' after it belongs to an IPv6 literal, not to a port: "[::1]" is all host,
  // while "[::1]:80" splits at its last colon into "[::1]" and "80".
  const size_t colon = authority.rfind(':');
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    if (!IsPort(authority.substr(colon + 1))) return std::nullopt;
    host = authority.substr(0, colon);
  }
  if (!IsHostName(host) && !IsIpv6Literal(host)) return std::nullopt;
  address.host = Lower(host);
  return address;
}
