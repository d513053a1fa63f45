#pragma once

#include <future>
#include <optional>
#include <string>

// The copies of the published remote files that the game ships in its data folder
// (assets/remote/). A build without a remote address reads them in place of a fetch, so that it
// runs with the settings the game ships rather than with none.
namespace shipped_copy {

// Reads the shipped copy of the file that `address` names ("settings.txt") on a worker thread, so
// that no frame waits for the disk (in the browser, where the files lie in memory, at once).
// Nothing for a full address ("https://..."), a file the game does not ship, or one longer than a
// fetched text may be.
std::future<std::optional<std::string>> ReadText(std::string address);

}  // namespace shipped_copy
