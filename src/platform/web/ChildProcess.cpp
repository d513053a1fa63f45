// A browser page runs no programs.
#include "platform/notify/ChildProcess.h"

int RunProgram(const std::vector<std::string>&) {
  return -1;
}
