#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the studio publishes the remote settings texts and the promotion picture. Scenes and texts
// name a file under that address ("settings.txt"); a full address ("https://...") is fetched only
// from the address's own host or from the hosts the build lists beside it (PARKING_REMOTE_HOSTS),
// and refused with a log line elsewhere, so that a changed text cannot send every player's
// requests to any machine. A build made without an address (the PARKING_REMOTE_URL build option)
// has remote settings off: it fetches nothing, not even full addresses, reads the copies it ships
// instead (ShippedCopy.h) and says so once in the log.
namespace remote_address {

// The build's address, or the one last set.
const std::string& Base();

// Replaces the address and the other hosts allowed (comma-separated, as the build option) for the
// rest of the run (tests point it at their own server); an empty address turns remote settings off.
void SetBase(std::string base, std::string_view otherHosts = {});

// What to fetch for `address`, or nullopt when remote settings are off or the address is refused.
std::optional<std::string> Resolve(std::string_view address);

}  // namespace remote_address
