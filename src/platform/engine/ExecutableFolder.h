#pragma once

#include <filesystem>

// The folder of the running program, where the build puts what it makes beside it (the icons,
// the surface pictures); "." when the system does not say (a browser page has no such file).
std::filesystem::path ExecutableFolder();
