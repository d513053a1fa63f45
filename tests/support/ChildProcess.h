#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

// How a program run by a test ended, and what it printed.
struct ProcessResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` and waits for it; its output goes through files in `scratch`.
// `environment` adds or replaces "NAME=value" entries of this process's environment.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const TempDir& scratch, const std::vector<std::string>& environment = {});
