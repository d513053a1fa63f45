// Sanitizer builds: the leak checker reports memory that the system's D-Bus and SDL libraries keep
// for the process's lifetime (connections, per-thread error texts). Nothing of ours is hidden.
#include "platform/app/LeakChecks.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// The leak checker's exit-time scan walks each thread's dynamic TLS as the sanitizer recorded it;
// after the GL driver unloads a module that had TLS the record is stale and the scan crashes
// ("Tracer caught signal 11"). Not recording it keeps the scan to the static TLS.
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

// The list of suppressions used would add lines to a run's stderr, which holds one line per event.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libSDL2-2.0.so\n";
}

void PinSystemLibrariesForLeakChecks() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libudev.so"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

#else

void PinSystemLibrariesForLeakChecks() {}

#endif
