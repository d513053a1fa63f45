#pragma once

#include <string>
#include <vector>

// Runs a program with an argument vector (never through a shell), searched in PATH, with its
// output discarded; waits for it. Returns its exit status, or -1 when it could not run or was
// killed.
int RunProgram(const std::vector<std::string>& argv);
