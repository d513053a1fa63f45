/*
 * Holds the instantiation definitions that pair with the header's extern template declarations,
 * giving the linker one compiled copy of each gtest helper. An entry declared there needs its
 * match here, or test programs that use it can fail to link.
 */
#include "GtestInstances.h"

namespace testing {
template std::string PrintToString<int>(const int&);
template std::string PrintToString<const char*>(const char* const&);
template std::string PrintToString<std::string>(const std::string&);
template std::string PrintToString<float>(const float&);
template std::string PrintToString<bool>(const bool&);
template std::string PrintToString<std::size_t>(const std::size_t&);
namespace internal {
template AssertionResult CmpHelperFloatingPointEQ<float>(const char*, const char*, float, float);
// Serves comparisons of a size with an unsigned literal, such as EXPECT_EQ(v.size(), 3u).
template AssertionResult CmpHelperEQFailure<std::size_t, unsigned>(const char*, const char*,
                                                                   const std::size_t&,
                                                                   const unsigned&);
template AssertionResult CmpHelperOpFailure<float, float>(const char*, const char*, const float&,
                                                          const float&, const char*);
template AssertionResult CmpHelperOpFailure<int, int>(const char*, const char*, const int&,
                                                      const int&, const char*);
}  // namespace internal
}  // namespace testing
