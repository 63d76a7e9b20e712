/*
 * Checks the parsing of whole numbers, the parsing of decimals with a process-wide separator, and
 * the separator taken from LC_ALL, plus the printing of integers and shortest doubles. The
 * separator is shared state, so each test that changes it sets it back to '.' for the tests after
 * it.
 */
#include <gtest/gtest.h>

#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Errors.h"

using namespace gvx;

TEST(IntegerConversion, FollowsTheFieldRule) {
  // Leading spaces and a sign are accepted, but trailing spaces, decimals and commas are not.
  // Values just outside the int32 range are refused rather than wrapped.
  const struct { const char* text; bool ok; int32_t v; } cases[] = {
      {"12", true, 12}, {" 34", true, 34}, {"-7", true, -7}, {"+7", true, 7}, {"  -0", true, 0},
      {"", false, 0}, {",", false, 0}, {",34", false, 0}, {"12 ", false, 0}, {"1.5", false, 0},
      {"x", false, 0}, {"-", false, 0}, {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"99999999999999999999", false, 0}};
  for (const auto& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.text;
    }
  }
  // Where TryStrToInt returns false, StrToInt throws ConversionError.
  EXPECT_THROW(StrToInt("1.5"), ConversionError);
}

TEST(DecimalConversion, FollowsTheUserSeparator) {
  SetDecimalSeparator('.');
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("0.0625", v));
  EXPECT_EQ(v, 0.0625);
  EXPECT_TRUE(TryStrToFloat(" -4.000 ", v));
  EXPECT_EQ(v, -4.0);
  EXPECT_TRUE(TryStrToFloat("1e3", v));
  EXPECT_EQ(v, 1000.0);
  // Only the chosen separator is accepted: a comma fails under '.', and a point fails under ','.
  EXPECT_FALSE(TryStrToFloat("0,0625", v));
  EXPECT_FALSE(TryStrToFloat("", v));
  EXPECT_FALSE(TryStrToFloat("abc", v));
  EXPECT_FALSE(TryStrToFloat("1.2.3", v));
  SetDecimalSeparator(',');
  EXPECT_TRUE(TryStrToFloat("0,1", v));
  EXPECT_EQ(v, 0.1);
  EXPECT_FALSE(TryStrToFloat("0.0393", v));
  EXPECT_THROW(StrToFloat("4.000"), ConversionError);
  SetDecimalSeparator('.');
}

TEST(DecimalConversion, SeparatorComesFromTheLocaleVariables) {
  // Each LC_ALL value is checked right after a reset, so the separator is read from the new value.
  ResetDecimalSeparator();
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(DecimalSeparator(), ',');
  ResetDecimalSeparator();
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(DecimalSeparator(), '.');
  ResetDecimalSeparator();
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DecimalSeparator(), '.');
  unsetenv("LC_ALL");
  SetDecimalSeparator('.');
}

TEST(WholeNumbers, PlainDecimal) {
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(0), "0");
  // The fewest digits that read back as the same double, so 33.3 and not a longer binary
  // expansion.
  EXPECT_EQ(ShortestDouble(9.846153846153847), "9.846153846153847");
  EXPECT_EQ(ShortestDouble(33.3), "33.3");
}
