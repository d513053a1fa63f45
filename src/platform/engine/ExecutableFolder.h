#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The folder of the running program, where the build puts what it makes beside it (the icons,
// the surface pictures); "." when the system does not say (a browser page has no such file).
std::filesystem::path ExecutableFolder();

// Where one of the game's data folders ("assets", "fonts", "surfaces", "icons") lies: beside the
// program (a build), one folder up (the tests' and benchmarks' programs live in sub-folders of
// the build), or under share/parking beside the program's folder (an installed game). Nothing
// when none of them holds it.
std::optional<std::filesystem::path> FindDataFolder(std::string_view name);
