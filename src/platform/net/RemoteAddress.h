#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the studio publishes the remote settings texts and the promotion picture. Scenes and texts
// name a file under that address ("settings.txt"); an address with a scheme ("https://...") is
// taken as it is. A build made without an address (the PARKING_REMOTE_URL build option) has remote
// settings off: it fetches nothing, reads the copies it ships instead (ShippedCopy.h) and says so
// once in the log.
namespace remote_address {

// The build's address, or the one last set.
const std::string& Base();

// Replaces the address for the rest of the run (tests point it at their own server); empty turns
// remote settings off.
void SetBase(std::string base);

// What to fetch for `address`, or nullopt when it names a file and remote settings are off.
std::optional<std::string> Resolve(std::string_view address);

}  // namespace remote_address
