#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// The gtest printers and comparison helpers that nearly every test uses, compiled once
// (GtestInstances.cpp) instead of in each test source: under the sanitizers each copy is a large
// part of a small test's compile time. The test programs see this header with the precompiled
// ones.
namespace testing {
extern template std::string PrintToString<int>(const int&);
extern template std::string PrintToString<const char*>(const char* const&);
extern template std::string PrintToString<std::string>(const std::string&);
extern template std::string PrintToString<float>(const float&);
extern template std::string PrintToString<bool>(const bool&);
extern template std::string PrintToString<std::size_t>(const std::size_t&);
namespace internal {
extern template AssertionResult CmpHelperFloatingPointEQ<float>(const char*, const char*, float,
                                                                float);
extern template AssertionResult CmpHelperEQFailure<std::size_t, unsigned>(const char*, const char*,
                                                                          const std::size_t&,
                                                                          const unsigned&);
extern template AssertionResult CmpHelperOpFailure<float, float>(const char*, const char*,
                                                                 const float&, const float&,
                                                                 const char*);
extern template AssertionResult CmpHelperOpFailure<int, int>(const char*, const char*, const int&,
                                                             const int&, const char*);
}  // namespace internal
}  // namespace testing
