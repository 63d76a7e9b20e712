// The radix-2 transform: argument checks, sign convention, and bit-identity of
// every engine path with the straightforward algorithm at every length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/Complex.h"
#include "dsp/FFT.h"
#include "dsp/FFTKernel.h"
#include "dsp/NumericStatus.h"
#include "reference_fft.h"

namespace {

using gvx::Complex;
using gvx::TCompVector;
namespace fk = gvx::fftkernel;

// Builds a vector from a brace list so short cases can be written inline.
TCompVector Vector(std::initializer_list<Complex> values) { return TCompVector(values); }

TEST(FFTHelpers, PowerOfTwoTestBitReversalAndLowestBit) {
  EXPECT_FALSE(gvx::IsTwoPower(0));
  // 1 is 2^0 yet counts as not a power of two here, so length 1 is refused.
  EXPECT_FALSE(gvx::IsTwoPower(1));
  EXPECT_TRUE(gvx::IsTwoPower(2));
  EXPECT_FALSE(gvx::IsTwoPower(3));
  EXPECT_TRUE(gvx::IsTwoPower(4096));
  EXPECT_FALSE(gvx::IsTwoPower(4097));
  EXPECT_TRUE(gvx::IsTwoPower(32768));
  EXPECT_TRUE(gvx::IsTwoPower(1 << 30));
  // Negative values other than the most negative int32 are refused.
  EXPECT_FALSE(gvx::IsTwoPower(-2));
  // 2^31 as a 32-bit pattern is the last value tried.
  EXPECT_TRUE(gvx::IsTwoPower(std::numeric_limits<int32_t>::min()));

  EXPECT_EQ(gvx::BitReversed(1, 3), 4);
  // With 3 bits, 6 = 110 reverses to 011 = 3.
  EXPECT_EQ(gvx::BitReversed(6, 3), 3);
  // The lowest bit moves to bit 14 of a 15-bit index, giving 16384.
  EXPECT_EQ(gvx::BitReversed(1, 15), 16384);
  // The low 4 bits of 0xFFFFFFF0 are all zero, so the result is 0.
  EXPECT_EQ(gvx::BitReversed(0xFFFFFFF0u, 4), 0);  // only the lowest bits count

  EXPECT_EQ(gvx::LowestSetBit(2), 1);
  EXPECT_EQ(gvx::LowestSetBit(32768), 15);
  // The only set bit of the most negative int32 is bit 31.
  EXPECT_EQ(gvx::LowestSetBit(std::numeric_limits<int32_t>::min()), 31);
}

// Lengths the transform refuses: status -1 and the output exactly as it was,
// for both directions (the inverse does not divide either).
TEST(FFT, BadLengthsSetStatusAndLeaveOutputUntouched) {
  // Each length fails for its own reason: 1 is too short, 3, 6 and 4097 are not powers of two, 0
  // and −4 are not positive, and the most negative int32 passes the power test but is negative.
  for (int32_t n : {1, 3, 0, -4, 6, 4097, std::numeric_limits<int32_t>::min()}) {
    const TCompVector input(64, Complex{1.0, 2.0});
    TCompVector output(64, Complex{7.0, -7.0});
    // Clearing the status before each call means a −1 can only come from that call.
    gvx::SetNumericStatus(0);
    gvx::ForwardFFT(n, input, output);
    EXPECT_EQ(gvx::GetNumericStatus(), -1) << n;
    gvx::SetNumericStatus(0);
    gvx::InverseFFT(n, input, output);
    EXPECT_EQ(gvx::GetNumericStatus(), -1) << n;
    for (const Complex& c : output) {
      ASSERT_EQ(c.X, 7.0) << n;
      ASSERT_EQ(c.Y, -7.0) << n;
    }
  }
}

// Vectors shorter than N are refused the same way rather than overrun.
TEST(FFT, VectorsShorterThanTheLengthAreRefused) {
  const TCompVector shortInput(8, Complex{1.0, 0.0});
  const TCompVector input(16, Complex{1.0, 0.0});
  TCompVector shortOutput(8, Complex{3.0, 3.0});
  TCompVector output(16, Complex{3.0, 3.0});
  // An input shorter than N is caught before anything is written.
  gvx::ForwardFFT(16, shortInput, output);
  EXPECT_EQ(gvx::GetNumericStatus(), -1);
  gvx::InverseFFT(16, input, shortOutput);
  EXPECT_EQ(gvx::GetNumericStatus(), -1);
  for (const Complex& c : output) EXPECT_EQ(c.X, 3.0);
  for (const Complex& c : shortOutput) EXPECT_EQ(c.X, 3.0);
  // A valid call afterwards succeeds, so the refusals leave no lasting state behind.
  gvx::ForwardFFT(16, input, output);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
}

TEST(FFT, LengthTwoIsSumAndDifference) {
  const TCompVector input = Vector({{3.0, 1.0}, {5.0, -2.0}});
  TCompVector output(2);
  // The status is preset to −2 so the check below shows that a successful call writes 0.
  gvx::SetNumericStatus(-2);
  gvx::ForwardFFT(2, input, output);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
  // Sum: 3 + 5 = 8 and 1 − 2 = −1; difference: 3 − 5 = −2 and 1 + 2 = 3.
  EXPECT_EQ(output[0].X, 8.0);
  EXPECT_EQ(output[0].Y, -1.0);
  EXPECT_EQ(output[1].X, -2.0);
  EXPECT_EQ(output[1].Y, 3.0);
}

// The forward exponent is positive: (0, 1, 0, 0) gives 1, i, -1, -i.
TEST(FFT, LengthFourFixesTheSignConventionAndInverts) {
  // Only x1 is 1, so bin k is e^{iπk/2}; k = 1 gives i under the positive exponent, where a
  // negative one would give −i.
  const TCompVector input = Vector({{0, 0}, {1, 0}, {0, 0}, {0, 0}});
  TCompVector spectrum(4), back(4);
  gvx::ForwardFFT(4, input, spectrum);
  const double expected[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(spectrum[k].X, expected[k][0], 1e-15) << k;
    EXPECT_NEAR(spectrum[k].Y, expected[k][1], 1e-15) << k;
  }
  gvx::InverseFFT(4, spectrum, back);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(back[k].X, input[k].X, 1e-15) << k;
    EXPECT_NEAR(back[k].Y, 0.0, 1e-15) << k;
  }
}

TEST(FFT, ImpulseGivesOnesAndConstantGivesOneBin) {
  for (int32_t n : {2, 16, 4096, 32768}) {
    TCompVector input(n), output(n);
    // An impulse at index 0 stays at 0 after bit reversal, and the twiddles only ever multiply
    // zeros, so exact equality holds.
    input[0] = Complex{1.0, 0.0};
    gvx::ForwardFFT(n, input, output);
    for (int32_t k = 0; k < n; ++k) {
      ASSERT_EQ(output[k].X, 1.0) << n << " " << k;
      ASSERT_EQ(output[k].Y, 0.0) << n << " " << k;
    }
    const double c = -3.5;
    for (Complex& v : input) v = Complex{c, 0.0};
    gvx::ForwardFFT(n, input, output);
    // The tolerance grows with n; at n = 32768 bin 0 is −114688 and the slack is about 3.3e-5.
    EXPECT_NEAR(output[0].X, n * c, 1e-9 * n);
    EXPECT_NEAR(output[0].Y, 0.0, 1e-9 * n);
    double worst = 0;
    for (int32_t k = 1; k < n; ++k) worst = std::max({worst, std::fabs(output[k].X), std::fabs(output[k].Y)});
    EXPECT_LT(worst, 1e-9 * n) << n;
  }
}

TEST(FFT, ForwardThenInverseGivesBackTheInput) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> dist(-30000.0, 30000.0);
  for (int32_t n : {8, 4096, 32768}) {
    TCompVector input(n), spectrum(n), back(n);
    for (Complex& v : input) v = Complex{dist(gen), dist(gen)};
    gvx::ForwardFFT(n, input, spectrum);
    gvx::InverseFFT(n, spectrum, back);
    double worst = 0;
    for (int32_t i = 0; i < n; ++i)
      worst = std::max({worst, std::fabs(back[i].X - input[i].X), std::fabs(back[i].Y - input[i].Y)});
    // An absolute bound of 1e-7 on values up to 3e4 demands a relative error near 3e-12.
    EXPECT_LT(worst, 1e-7) << n;
  }
}

// ---- Bit-identity with the straightforward algorithm ----

bool SameBits(double a, double b) {
  // Two NaNs count as a match whatever their payload or sign.
  if (std::isnan(a) && std::isnan(b)) return true;  // NaN payloads may differ
  // Comparing bits also tells +0 from −0, which == would not.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// First element where the two outputs differ, or -1.
int32_t FirstDifference(const TCompVector& a, const TCompVector& b, int32_t n) {
  // Only the first n elements are compared, whatever the vector sizes.
  for (int32_t i = 0; i < n; ++i)
    if (!SameBits(a[i].X, b[i].X) || !SameBits(a[i].Y, b[i].Y)) return i;
  return -1;
}

std::vector<std::pair<std::string, TCompVector>> Inputs(int32_t n) {
  std::vector<std::pair<std::string, TCompVector>> inputs;
  // The seed depends on n, so each length gets its own reproducible data; n = 2 gives seed 1955.
  std::mt19937_64 gen(static_cast<uint64_t>(n) * 977 + 1);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_int_distribution<int32_t> counts(-40000, 40000);

  TCompVector random(n), integers(n), impulse(n), constant(n), large(n), zeros(n), specials(n);
  for (Complex& v : random) v = Complex{wide(gen), wide(gen)};
  // Real integer counts, as the spectrum service feeds the transform.
  for (Complex& v : integers) v = Complex{static_cast<double>(counts(gen)), 0.0};
  // Index 1 is moved by the bit reversal, unlike index 0.
  impulse[n > 1 ? 1 : 0] = Complex{1.0, 0.0};
  for (Complex& v : constant) v = Complex{-2.5, 0.0};
  for (Complex& v : large) v = Complex{wide(gen) * 1e302, wide(gen) * 1e302};  // overflows to inf and NaN
  // Signed zeros only: the sign of each zero result depends on the exact operations.
  for (int32_t i = 0; i < n; ++i) zeros[i] = Complex{(i % 3 == 0) ? -0.0 : 0.0, (i % 2 == 0) ? -0.0 : 0.0};
  const double inf = std::numeric_limits<double>::infinity();
  // Both parts cycle through these ten values; because 7 and 3 share no factor with 10, each part
  // visits all ten, and element 1 is (−1e-310, inf).
  const double pattern[] = {0.0, -0.0, 1.0, -1.0, inf, -inf, 1e-310, -1e-310, std::nan(""), 3.0};
  for (int32_t i = 0; i < n; ++i) specials[i] = Complex{pattern[(i * 7) % 10], pattern[(i * 3 + 1) % 10]};
  inputs.emplace_back("random", random);
  inputs.emplace_back("integers", integers);
  inputs.emplace_back("impulse", impulse);
  inputs.emplace_back("constant", constant);
  inputs.emplace_back("large", large);
  inputs.emplace_back("signed zeros", zeros);
  inputs.emplace_back("specials", specials);
  return inputs;
}

// Each instance forces one kernel path and compares it with the transform from reference_fft.h.
class FFTBitIdentity : public ::testing::TestWithParam<fk::Path> {
 protected:
  void SetUp() override {
    // Paths the CPU lacks are skipped rather than forced.
    if (!fk::PathSupported(GetParam())) GTEST_SKIP() << "path not supported by this CPU";
    fk::ForcePath(GetParam());
  }
  // Restoring the default choice keeps a forced path from leaking into later tests.
  void TearDown() override { fk::ResetPath(); }
};

TEST_P(FFTBitIdentity, EveryLengthBothDirections) {
  // Fifteen lengths, from 2 through 32768.
  for (int32_t n = 2; n <= 32768; n *= 2) {
    for (const auto& [name, input] : Inputs(n)) {
      // Outputs start from different contents: nothing may depend on them.
      TCompVector expected(n, Complex{9.0, 9.0}), actual(n, Complex{-1.0, 4.0});
      reference::ForwardFFT(n, input, expected);
      gvx::ForwardFFT(n, input, actual);
      EXPECT_EQ(gvx::GetNumericStatus(), 0);
      ASSERT_EQ(FirstDifference(expected, actual, n), -1) << "forward, N = " << n << ", " << name;

      // The inverse is applied to the same input, not to the spectrum, so it is checked on its
      // own.
      reference::InverseFFT(n, input, expected);
      gvx::InverseFFT(n, input, actual);
      EXPECT_EQ(gvx::GetNumericStatus(), 0);
      ASSERT_EQ(FirstDifference(expected, actual, n), -1) << "inverse, N = " << n << ", " << name;
    }
  }
}

// Any other angle gets its own twiddles; switching angles must not reuse stale ones.
TEST_P(FFTBitIdentity, OtherAnglesAndAngleChanges) {
  const TCompVector input = Inputs(1024)[0].second;
  // 1.0 returns after other angles, 2π matches the forward angle, and −0.0 makes δ and beta
  // negative zero.
  for (double angle : {1.0, -6.283185307179586, 0.5, 1.0, 6.283185307179586, 3.0, -0.0}) {
    TCompVector expected(1024), actual(1024);
    reference::Radix2Transform(1024, input, expected, angle);
    // Radix2Transform is called directly so that any angle can be tried, not only ±2π.
    gvx::Radix2Transform(1024, input, actual, angle);
    ASSERT_EQ(FirstDifference(expected, actual, 1024), -1) << angle;
  }
  // A shorter length first, then a longer one with the same angle: the table grows.
  for (int32_t n : {64, 4096}) {
    const TCompVector in = Inputs(n)[0].second;
    TCompVector expected(n), actual(n);
    reference::Radix2Transform(n, in, expected, 2.0);
    gvx::Radix2Transform(n, in, actual, 2.0);
    ASSERT_EQ(FirstDifference(expected, actual, n), -1) << n;
  }
}

// Lengths past the largest the program uses still work, through the plain loops.
TEST(FFTBitIdentityLarge, LengthsAboveThe32768Tables) {
  // 2^16, twice the largest length the parameterised suite covers.
  const int32_t n = 65536;
  const TCompVector input = Inputs(n)[0].second;
  TCompVector expected(n), actual(n);
  reference::InverseFFT(n, input, expected);
  gvx::InverseFFT(n, input, actual);
  EXPECT_EQ(gvx::GetNumericStatus(), 0);
  EXPECT_EQ(FirstDifference(expected, actual, n), -1);
}

std::string PathName(const ::testing::TestParamInfo<fk::Path>& info) {
  // Indexed by the enum's integer value, so the order must match that of Path.
  static const char* const names[] = {"Plain", "Vector", "Avx2", "Avx512"};
  return names[static_cast<int>(info.param)];
}

// Each path becomes a separately named instance of the suite through PathName.
INSTANTIATE_TEST_SUITE_P(Paths, FFTBitIdentity,
                         ::testing::Values(fk::Path::Plain, fk::Path::Vector, fk::Path::Avx2, fk::Path::Avx512),
                         PathName);

}  // namespace
