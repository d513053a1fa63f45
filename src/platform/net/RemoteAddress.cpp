/*
 * Turns the file names and full addresses that scenes and texts use into what may be fetched, or
 * into nothing. A single State, built from the build options on first use and replaced whole by
 * SetBase, holds the base and the hosts allowed. Resolve joins a file name to the base and checks
 * a full address against the hosts, which are read by the same parser as the address, so both
 * sides compare in one form. No lock guards the state, so SetBase must not run while another
 * thread resolves.
 */
#include "platform/net/RemoteAddress.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/net/WebAddress.h"

#ifndef PARKING_REMOTE_URL
#define PARKING_REMOTE_URL ""
#endif
#ifndef PARKING_REMOTE_HOSTS
#define PARKING_REMOTE_HOSTS ""
#endif

namespace remote_address {

namespace {

struct State {
  std::string base;
  std::vector<std::string> hosts;  // the base's own host first, lower case
  bool toldOff = false;            // every scene asks; the log says it once
};

// An entry that does not parse is left out without a word. For example "CDN, b:8080," adds "cdn"
// and "b": case, port, blanks and the trailing comma all fall away.
std::vector<std::string> AllowedHosts(std::string_view base, std::string_view otherHosts) {
  std::vector<std::string> hosts;
  if (const std::optional<WebAddress> own = ParseWebAddress(base)) hosts.push_back(own->host);
  while (!otherHosts.empty()) {
    const size_t comma = otherHosts.find(',');
    std::string_view entry = otherHosts.substr(0, comma);
    // Without a further comma the rest is dropped, which ends the loop; npos + 1 would wrap to 0
    // and read the same entry forever.
    otherHosts.remove_prefix(comma == std::string_view::npos ? otherHosts.size() : comma + 1);
    while (entry.starts_with(' ')) entry.remove_prefix(1);
    while (entry.ends_with(' ')) entry.remove_suffix(1);
    // Read as the host of an address, so that it compares as fetched addresses do.
    const std::optional<WebAddress> listed = ParseWebAddress("http://" + std::string(entry) + "/");
    if (!entry.empty() && listed) hosts.push_back(listed->host);
  }
  return hosts;
}

State MakeState(std::string base, std::string_view otherHosts) {
  State made;
  // The hosts are read before the move below, which takes the text out of `base`.
  made.hosts = AllowedHosts(base, otherHosts);
  made.base = std::move(base);
  return made;
}

State& state() {
  static State s = MakeState(PARKING_REMOTE_URL, PARKING_REMOTE_HOSTS);
  return s;
}

bool HasScheme(std::string_view address) {
  return address.find("://") != std::string_view::npos;
}

// The host must match whole: a subdomain of a listed host needs an entry of its own.
bool IsAllowed(const State& s, std::string_view address) {
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  return parsed && std::find(s.hosts.begin(), s.hosts.end(), parsed->host) != s.hosts.end();
}

}  // namespace

const std::string& Base() {
  return state().base;
}

void SetBase(std::string base, std::string_view otherHosts) {
  // The fresh state also clears toldOff, so switching remote settings off again is logged again.
  state() = MakeState(std::move(base), otherHosts);
}

std::optional<std::string> Resolve(std::string_view address) {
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
  if (HasScheme(address)) {
    if (IsAllowed(s, address)) return std::string(address);
    Log::Write("remote settings: not fetching '" + std::string(address) +
               "': only http and https addresses on the build's remote host or the hosts it lists "
               "(PARKING_REMOTE_HOSTS)");
    return std::nullopt;
  }
  // Slashes are trimmed on both sides so that one joins them: "remote/" and "/settings.txt" give
  // "remote/settings.txt".
  std::string_view base = s.base;
  while (base.ends_with('/')) base.remove_suffix(1);
  while (address.starts_with('/')) address.remove_prefix(1);
  return std::string(base) + "/" + std::string(address);
}

}  // namespace remote_address
