/*
 * fixed(v, P, D) keeps at most P significant digits and at most D decimals, whichever leaves
 * fewer, and pads to D decimals. For example, 100.09765625 with P=4, D=2 gives 100.10. Halves
 * round away from zero on the exact binary value, so 2.675 gives 2.67. When the rounded integer
 * part is longer than P digits, it writes P significant digits with an exponent. It uses the
 * shared decimal separator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/DecimalSeparator.h"
#include "common/Fixed.h"

using gvx::fixed;

class Fixed : public ::testing::Test {
 protected:
  // The separator is shared state, so each test starts and ends with '.'.
  void SetUp() override { gvx::SetDecimalSeparator('.'); }
  void TearDown() override { gvx::SetDecimalSeparator('.'); }
};

TEST_F(Fixed, WorkedExamples) {
  const struct { double v; int P, D; const char* text; } cases[] = {
      {0, 3, 5, "0.00000"},
      {4095.0 / 1024.0, 3, 5, "4.00000"},
      {0, 5, 3, "0.000"},
      {4.0, 5, 3, "4.000"},
      {2.0, 5, 3, "2.000"},
      {100.09765625, 4, 2, "100.10"},        // 4 significant digits beat 2 decimals
      {1.0, 4, 2, "1.00"},
      {200.0, 4, 2, "200.00"},
      {0.9765625, 4, 2, "0.98"},
      {140.0, 4, 0, "140"},
      {14.2, 4, 2, "14.20"},
      {2.54, 4, 1, "2.5"},
      {1000.0, 4, 1, "1000.0"},
      {-3.048, 4, 1, "-3.0"},
      {12.3, 4, 1, "12.3"},
      {1.234, 5, 3, "1.234"},
      {23.7, 4, 1, "23.7"},
      {1.5875, 4, 0, "2"},
      {0.5, 4, 0, "1"},                      // halves away from zero
      {-0.5, 4, 0, "-1"},
      {2.5, 4, 0, "3"},
      {0.125, 6, 2, "0.13"},                 // 0.125 is exact: a true half
      {2.675, 6, 2, "2.67"},                 // 2.675 is 2.67499999... in binary
      {1.005, 6, 2, "1.00"},                 // 1.00499999...
      {-0.004, 4, 2, "0.00"},                // no minus on a value that rounds to zero
      {-0.0, 4, 2, "0.00"},
      {99.96, 4, 1, "100.0"},                // carry into a new digit
      {0.000123456, 4, 5, "0.00012"},
      {123456.0, 6, 2, "123456.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.v, c.P, c.D), c.text) << c.v << " P=" << c.P << " D=" << c.D;
}

TEST_F(Fixed, ExponentFormWhenIntegerPartIsTooLong) {
  EXPECT_EQ(fixed(12345.0, 4, 1), "1.235E+04");
  EXPECT_EQ(fixed(-10000.0, 4, 0), "-1.000E+04");
  // 9999.6 rounds to 10000, five integer digits for P=4, so it takes the exponent form. 9999.4
  // keeps four significant digits, 9999, shown with one decimal.
  EXPECT_EQ(fixed(9999.6, 4, 1), "1.000E+04");
  EXPECT_EQ(fixed(123456789.0, 1, 0), "1E+08");
  EXPECT_EQ(fixed(9999.4, 4, 1), "9999.0");
}

TEST_F(Fixed, UsesTheUserSeparator) {
  gvx::SetDecimalSeparator(',');
  EXPECT_EQ(fixed(100.09765625, 4, 2), "100,10");
  EXPECT_EQ(fixed(12345.0, 4, 1), "1,235E+04");
  EXPECT_EQ(fixed(140.0, 4, 0), "140");
}

TEST_F(Fixed, NonFiniteValuesHaveAText) {
  EXPECT_EQ(fixed(INFINITY, 4, 1), "INF");
  EXPECT_EQ(fixed(-INFINITY, 4, 1), "-INF");
  EXPECT_EQ(fixed(NAN, 4, 1), "NAN");
}
