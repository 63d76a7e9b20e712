// Numeric status, base-2 logarithm, complex helpers and vector sizing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dsp/Complex.h"
#include "dsp/NumericStatus.h"

namespace {

// The bit pattern of −1.797693134862315E308, which is checked below to differ from the most
// negative double.
constexpr uint64_t kFallbackBits = 0xFFEFFFFFFFFFFFFBull;

TEST(NumericStatus, KeepsTheLastStoredCode) {
  gvx::SetNumericStatus(-2);
  EXPECT_EQ(gvx::GetNumericStatus(), -2);
  // ReturnWithStatus stores its code and returns its value unchanged.
  EXPECT_EQ(gvx::ReturnWithStatus(-1, 4.5), 4.5);
  EXPECT_EQ(gvx::GetNumericStatus(), -1);
  gvx::SetNumericStatus(0);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
}

// Domain errors: the fallback is 4 units short of the most negative double.
TEST(LogBase2, ErrorsGiveTheFallbackAndTheirCode) {
  struct Case {
    double x;
    int32_t status;
  };
  // Negative inputs, minus infinity included, give status −1, and zero of either sign gives −2.
  for (const Case c : {Case{-1.0, -1}, Case{-1e-300, -1}, Case{-std::numeric_limits<double>::infinity(), -1},
                       Case{0.0, -2}, Case{-0.0, -2}}) {
    // Presetting 5 shows that each error code is actually written.
    gvx::SetNumericStatus(5);
    const double r = gvx::LogBase2(c.x);
    EXPECT_EQ(std::bit_cast<uint64_t>(r), kFallbackBits) << c.x;
    EXPECT_EQ(gvx::GetNumericStatus(), c.status) << c.x;
  }
  EXPECT_EQ(std::bit_cast<uint64_t>(-1.797693134862315E308), kFallbackBits);
  EXPECT_NE(-1.797693134862315E308, std::numeric_limits<double>::lowest());
}

TEST(LogBase2, ResetsTheStatusAndIsExactOnPowersOfTwo) {
  // A successful call resets the status to 0, even after an error.
  gvx::SetNumericStatus(-1);
  EXPECT_EQ(gvx::LogBase2(1.0), 0.0);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
  EXPECT_EQ(gvx::LogBase2(8.0), 3.0);
  EXPECT_EQ(gvx::LogBase2(2147483648.0), 31.0);
  // Every power of two from 2^-1074 to 2^1023, not only 2^1 .. 2^31.
  for (int k = -1074; k <= 1023; ++k) ASSERT_EQ(gvx::LogBase2(std::ldexp(1.0, k)), static_cast<double>(k)) << k;
  EXPECT_EQ(std::trunc(gvx::LogBase2(2147483648.0)), 31.0);  // the FFT's MaxExponent2
  EXPECT_NEAR(gvx::LogBase2(10.0), 3.321928094887362, 1e-15);
}

TEST(ComplexHelpers, ModulusAndScaling) {
  EXPECT_EQ(gvx::ComplexModulus(gvx::TComplex{3.0, 4.0}), 5.0);
  EXPECT_EQ(gvx::ComplexModulus(gvx::TComplex{-3.0, -4.0}), 5.0);
  EXPECT_EQ(gvx::ComplexModulus(gvx::TComplex{0.0, 0.0}), 0.0);
  // The squares overflow (underflow) a double but not the extended type.
  const double big = std::ldexp(1.0, 600), tiny = std::ldexp(1.0, -600);
  // The square of 3·2^600 would be 9·2^1200, beyond a double, yet the result is exactly 5·2^600.
  EXPECT_EQ(gvx::ComplexModulus(gvx::TComplex{3 * big, 4 * big}), 5 * big);
  EXPECT_EQ(gvx::ComplexModulus(gvx::TComplex{3 * tiny, -4 * tiny}), 5 * tiny);

  const gvx::TComplex s = gvx::ScaleComplex(gvx::TComplex{1.0, -2.0}, 0.5);
  EXPECT_EQ(s.Re, 0.5);
  EXPECT_EQ(s.Im, -1.0);
}

TEST(SizeCompVector, GrowsWithZerosKeepsValuesAndEmpties) {
  gvx::TCompVector v;
  // The size is the argument plus one: 32767 gives 32768, 0 gives 1 and −1 gives an empty vector.
  gvx::SizeCompVector(v, 32767);
  ASSERT_EQ(v.size(), 32768u);
  for (const gvx::Complex& c : v) ASSERT_TRUE(c.X == 0.0 && c.Y == 0.0);
  v[3] = gvx::Complex{1.5, -2.5};
  gvx::SizeCompVector(v, 3);
  ASSERT_EQ(v.size(), 4u);
  // Regrowing keeps v[3] and fills the new elements with zeros.
  gvx::SizeCompVector(v, 9);
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(v[3].X, 1.5);
  EXPECT_EQ(v[3].Y, -2.5);
  EXPECT_EQ(v[9].X, 0.0);
  gvx::SizeCompVector(v, -1);
  EXPECT_TRUE(v.empty());
  gvx::SizeCompVector(v, 0);
  EXPECT_EQ(v.size(), 1u);
}

}  // namespace
