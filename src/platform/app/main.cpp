#include <cstdio>
#include <variant>

#include "platform/app/Runner.h"
#include "platform/render/Texture.h"

int main(int argc, char** argv) {
  auto parsed = ParseArguments(argc, argv);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "parking: %s\n%s", error->c_str(), Usage());
    return kExitUsage;
  }
  if (const auto* printout = std::get_if<Printout>(&parsed)) {
    std::fputs(printout->text.c_str(), stdout);
    return 0;
  }
  // The game opens one window: its textures need no CPU copy once uploaded.
  Texture::FreePixelsAfterUpload(true);
  return Run(std::get<RunOptions>(parsed));
}
