#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Opening addresses in the system's browser or store. Only well-formed http and https addresses
// (WebAddress.h) and store pages ("market://details?id=...") are opened, and never through a
// shell; anything else (spaces, control characters, over 2,048 bytes) is refused with a log line.
// The desktop and the browser have no store app: there a store page opens as the store's web page.
namespace browser {

// False when the address was refused or could not be handed over.
bool OpenUrl(std::string_view url);

// The host an allowed link leads to as this platform opens it ("play.google.com" for a store
// page here), for telling the player before it is opened; nullopt for a link OpenUrl refuses.
std::optional<std::string> Destination(std::string_view url);

// The identifier the stores know the game by.
std::string_view ApplicationIdentifier();

// Replaces how allowed addresses are opened (tests record them instead); empty restores the
// system's way.
using Opener = std::function<bool(std::string_view url)>;
void SetOpener(Opener opener);

}  // namespace browser
