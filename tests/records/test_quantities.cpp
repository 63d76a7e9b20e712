#include "records/Quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/Fixed.h"

namespace gvx {
namespace {

// Each place that shows a level keeps its own answer for a channel without
// pressure; a level is never minus infinity or NaN.
TEST(Quantities, LevelOfNoPressure) {
  struct Case {
    double pascals, whenNone;
    std::string text;
  };
  const Case cases[] = {
      {0, kNoPressureShows94dB, "94"},   {-3, kNoPressureShows94dB, "94"}, {0, kNoPressureShows0dB, "0"},
      {-3, kNoPressureShows0dB, "0"},    {1, kNoPressureShows0dB, "94"},   {2, kNoPressureShows94dB, "100"},
      {200, kNoPressureShows0dB, "140"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pascals) + " Pa, " + std::to_string(c.whenNone));
    const double level = DecibelsOr(c.pascals, c.whenNone);
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_EQ(fixed(level, 4, 0), c.text);
  }
}

TEST(Quantities, DecibelsAndPascalsRoundTrip) {
  for (double dB : {94.0, 120.0, 134.0, 140.0}) EXPECT_NEAR(Decibels(PascalsFromDecibels(dB)), dB, 1e-9);
}

// The panel multiplies by 0.254 first and the traces by the factor first: the
// last bit can differ, and a text rounded at that bit with it. Both orders stay.
TEST(Quantities, VelocityKeepsEachOrder) {
  const double coef = 0.0393;
  int differing = 0;
  for (int counts = 1; counts < 2000; ++counts) {
    EXPECT_EQ(MmPerSecond(counts, coef), counts * coef * 0.254);
    EXPECT_EQ(MmPerSecondPanel(counts, coef), counts * 0.254 * coef);
    if (MmPerSecond(counts, coef) != MmPerSecondPanel(counts, coef)) ++differing;
  }
  EXPECT_GT(differing, 0);
  EXPECT_EQ(fixed(MmPerSecond(1000, 0.1), 4, 1), "25.4");
  EXPECT_EQ(fixed(Milligals(12, 1), 4, 3), "12.000");
  EXPECT_EQ(fixed(KiloPascals(1000, 1.5), 4, 2), "1.50");
}

}  // namespace
}  // namespace gvx
