#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

// The entry points of libcurl that the HTTP client calls. libcurl and the two dozen libraries it
// depends on (TLS, Kerberos, LDAP, ...) are opened when the first transfer starts, never at the
// game's start: with remote settings off a run does not load them at all.
struct CurlLibrary {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_wakeup) multiWakeup = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;

  // The system's libcurl, opened and initialised on the first call (from any thread); null with
  // `error` in the words of the player's log when it cannot be loaded.
  static std::shared_ptr<const CurlLibrary> Load(std::string& error);

  // The files tried, in order (the OpenSSL build of libcurl 4, then the GnuTLS one). Tests name
  // one that is not there; the next Load tries the new names.
  static const std::vector<std::string>& DefaultFiles();
  static void SetFiles(std::vector<std::string> files);
};
