/*
 * Opens libcurl at run time and shares one table of its functions through a process-wide state.
 * Load returns the cached table, or opens the library, binds its functions and initialises it;
 * SetFiles changes the candidate names and drops the cached table, so that the next Load starts
 * over. One mutex covers both.
 */
#include "platform/net/CurlLibrary.h"

#include <mutex>

#include "platform/engine/SharedLibrary.h"

namespace {

struct Loaded {
  std::mutex mutex;
  std::vector<std::string> files = CurlLibrary::DefaultFiles();
  std::shared_ptr<const CurlLibrary> library;  // guarded by mutex
};

Loaded& State() {
  static Loaded state;
  return state;
}

// Fills a table that is handed out only complete: one failed binding or a failed global init gives
// null, with the reason in `error`.
std::shared_ptr<const CurlLibrary> Bind(const SharedLibrary& library, std::string& error) {
  auto curl = std::make_shared<CurlLibrary>();
  SharedLibrary::Binder bind(library);
  bind("curl_easy_init", curl->easyInit);
  bind("curl_easy_setopt", curl->easySetopt);
  bind("curl_easy_getinfo", curl->easyGetinfo);
  bind("curl_easy_perform", curl->easyPerform);
  bind("curl_easy_cleanup", curl->easyCleanup);
  bind("curl_easy_strerror", curl->easyStrerror);
  bind("curl_multi_init", curl->multiInit);
  bind("curl_multi_add_handle", curl->multiAddHandle);
  bind("curl_multi_remove_handle", curl->multiRemoveHandle);
  bind("curl_multi_perform", curl->multiPerform);
  bind("curl_multi_poll", curl->multiPoll);
  bind("curl_multi_wakeup", curl->multiWakeup);
  bind("curl_multi_info_read", curl->multiInfoRead);
  bind("curl_multi_cleanup", curl->multiCleanup);
  decltype(&curl_global_init) globalInit = nullptr;
  bind("curl_global_init", globalInit);
  if (!bind.ok()) {
    error = bind.error();
    return nullptr;
  }
  // Once per process, before any handle, and never cleaned up: the library stays loaded.
  if (const CURLcode result = globalInit(CURL_GLOBAL_DEFAULT); result != CURLE_OK) {
    error = library.file() + " failed to start: " + curl->easyStrerror(result);
    return nullptr;
  }
  return curl;
}

}  // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::Load(std::string& error) {
  Loaded& state = State();
  // Held through opening and initialising, so threads that arrive together wait and then share the
  // first one's table.
  const std::lock_guard lock(state.mutex);
  if (state.library) return state.library;
  std::string why;
  if (const auto library = SharedLibrary::Open(state.files, why)) {
    state.library = Bind(*library, why);
  }
  // Covers both a library that did not open and one that did not bind. The failure isn't cached,
  // so a later call tries again.
  if (!state.library) error = "the HTTP library cannot be loaded: " + why;
  return state.library;
}

const std::vector<std::string>& CurlLibrary::DefaultFiles() {
  static const std::vector<std::string> files{"libcurl.so.4", "libcurl-gnutls.so.4"};
  return files;
}

void CurlLibrary::SetFiles(std::vector<std::string> files) {
  Loaded& state = State();
  const std::lock_guard lock(state.mutex);
  state.files = std::move(files);
  // Drops only this reference; callers that still hold the old table can go on using it.
  state.library = nullptr;
}
