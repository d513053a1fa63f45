#include "platform/audio/SoundLibraryMessages.h"

#include <memory>
#include <string>

#include "platform/engine/SharedLibrary.h"

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// SDL opens ALSA at run time: the same library, opened here first, takes the handler that SDL's
// use of it then meets. Without ALSA there is nothing to quieten.
bool SilenceAlsa() {
  std::string error;
  static const std::unique_ptr<SharedLibrary> alsa = SharedLibrary::Open({"libasound.so.2"}, error);
  if (!alsa) return false;
  int (*setErrorHandler)(AlsaErrorHandler) = nullptr;
  SharedLibrary::Binder bind(*alsa);
  bind("snd_lib_error_set_handler", setErrorHandler);
  return bind.ok() && setErrorHandler(&IgnoreAlsaMessage) == 0;
}

}  // namespace

void SilenceSoundLibraryMessages() {
  [[maybe_unused]] static const bool silenced = SilenceAlsa();
}
