#pragma once

// The web toolchain (clang 14 with libc++ 13) lacks a few C++20 library pieces the game uses:
// the coroutine types outside std::experimental and floating-point from_chars / to_chars. The web
// build includes this header before every source file; the desktop never sees it.

#ifdef __cplusplus

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <system_error>

namespace std {

using experimental::coroutine_handle;
using experimental::coroutine_traits;
using experimental::noop_coroutine;
using experimental::noop_coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;

namespace web_compat {

// Shortest text that reads back as the same value, like the standard's to_chars.
template <class Real>
to_chars_result ShortestToChars(char* first, char* last, Real value, int maxDigits) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<Real>(strtod(text, nullptr)) == value || isnan(value)) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

// Like the standard's from_chars: no leading space or '+', the longest number that fits.
template <class Real>
from_chars_result ParseReal(const char* first, const char* last, Real& value) {
  char text[128];
  const size_t length = static_cast<size_t>(last - first) < sizeof text - 1
                            ? static_cast<size_t>(last - first)
                            : sizeof text - 1;
  memcpy(text, first, length);
  text[length] = '\0';
  if (length == 0 || text[0] == ' ' || text[0] == '+' || (text[0] >= '\t' && text[0] <= '\r'))
    return {first, errc::invalid_argument};
  // strtod also reads hexadecimal, which from_chars's general format does not.
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = digits == text ? Real(0) : -Real(0);
    return {first + (digits - text) + 1, errc()};
  }
  char* end = nullptr;
  errno = 0;
  const double parsed = strtod(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  const char* consumed = first + (end - text);
  const bool overflow =
      (errno == ERANGE && isinf(parsed)) || (isinf(static_cast<Real>(parsed)) && !isinf(parsed));
  if (overflow) return {consumed, errc::result_out_of_range};
  value = static_cast<Real>(parsed);
  return {consumed, errc()};
}

}  // namespace web_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::ShortestToChars(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return web_compat::ParseReal(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return web_compat::ParseReal(first, last, value);
}

}  // namespace std

#endif
