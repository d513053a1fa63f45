/*
 * Opens the first library that loads from a list of names and looks up its symbols. Failures
 * accumulate in the error text, which can be non-empty even on success, so the returned pointer
 * decides.
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::vector<std::string>& files,
                                                   std::string& error) {
  error.clear();
  for (const std::string& file : files) {
    // Local: the library's symbols never stand in for another's of the same name.
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, file));
    }
    // Reading dlerror also clears it, so the result is kept.
    const char* why = dlerror();
    error += (error.empty() ? "" : "; ") + std::string(why ? why : file + ": cannot be opened");
  }
  if (files.empty()) error = "no library file is named";
  return nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
  return dlsym(handle_, name);
}
