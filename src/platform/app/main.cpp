#include <cstdio>
#include <variant>

#include "platform/app/Runner.h"

int main(int argc, char** argv) {
  auto parsed = ParseArguments(argc, argv);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "parking: %s\n%s", error->c_str(), Usage());
    return kExitUsage;
  }
  return Run(std::get<RunOptions>(parsed));
}
