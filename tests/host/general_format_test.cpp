// Our general format against the C library's "%.15Lg": the same text for
// the edge cases of rounding and range, and for values across the range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/general_format.h"

namespace {

std::string Printf(long double v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.15Lg", v);
  return buf;
}

TEST(GeneralFormat, MatchesTheLibraryOnEdgeCases) {
  const long double cases[] = {
      1, 0.5L, 0.1L, 100, 1e14L, 1e15L, 1e15L - 0.5L,
      999999999999999.5L,  // rounds up to a new power of ten
      999999999999998.5L,  // a tie that stays even
      0.0001L, 0.00001L, 0.000099999999999999995L, 123456789012345678.0L,
      3.14159265358979323846L, 1e-300L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 2.5L};
  for (long double v : cases) {
    EXPECT_EQ(GeneralFormat15(v), Printf(v)) << Printf(v);
    EXPECT_EQ(GeneralFormat15(-v), Printf(-v)) << Printf(-v);
  }
}

TEST(GeneralFormat, MatchesTheLibraryAcrossTheRange) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    uint64_t mantissa = rng() | (1ULL << 63);
    int exponent = i % 4 == 0 ? static_cast<int>(rng() % 32000) - 16000 : static_cast<int>(rng() % 400) - 200;
    long double v = std::ldexp(static_cast<long double>(mantissa), exponent - 63);
    ASSERT_EQ(GeneralFormat15(v), Printf(v)) << Printf(v);
  }
  // Ties in the 16th digit.
  for (int i = 0; i < 4000; ++i) {
    long double v = static_cast<long double>(rng() % 10000000000000000ULL) + 0.5L;
    ASSERT_EQ(GeneralFormat15(v), Printf(v)) << Printf(v);
  }
}

}  // namespace
