/*
 * Round gives the nearest int32 with ties going to even (2.5 to 2, 3.5 to 4). Values beyond the
 * int32 range clamp to its limits, and NaN gives 0. RoundFits tells whether a value rounds into
 * the range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Round.h"

using gvx::Round;

TEST(Round, TiesGoToEven) {
  const struct { double x; int32_t r; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {74.25, 74}, {-0.4, 0},
      {2.4999999999999996, 2}, {1e9 + 0.5, 1000000000}, {4095.0 / 1024.0 * 1024.0, 4095}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.r) << c.x;
}

TEST(Round, NeverUndefinedOnHugeOrNaN) {
  EXPECT_EQ(Round(1e300), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Round(-1e300), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Round(std::nan("")), 0);
  EXPECT_FALSE(gvx::RoundFits(std::nan("")));
  EXPECT_FALSE(gvx::RoundFits(3e9));
  EXPECT_TRUE(gvx::RoundFits(-2147483648.0));
}
