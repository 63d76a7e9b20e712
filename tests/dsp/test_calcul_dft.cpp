// Spectrum service: one-sided spectra up to 500 Hz, the way back, bin factors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/Round.h"
#include "dsp/FFT.h"
#include "dsp/NumericStatus.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"

namespace {

using gvx::Etat;

class SpectrumService : public ::testing::Test {
 protected:
  void SetUp() override {
    // Etat is one global shared by every test, so each test starts from a reset state and freshly
    // allocated work vectors.
    gvx::ReinitialiseEtat();
    gvx::AlloueTableauxTravail();
  }
};

constexpr double kTwoPi = 6.283185307179586;

TEST_F(SpectrumService, WorkVectorsAreAllocatedOnceAtFullSize) {
  // Both work vectors hold 32768 elements, the largest length these tests pass to the service.
  ASSERT_EQ(gvx::TravailEntree.size(), 32768u);
  ASSERT_EQ(gvx::TravailSortie.size(), 32768u);
  const gvx::Complex* before = gvx::TravailEntree.data();
  // A second allocation keeps the same storage, so the data pointer does not change.
  gvx::AlloueTableauxTravail();
  EXPECT_EQ(gvx::TravailEntree.data(), before);
}

// N = 4096 at 0.25 Hz per bin: m = 2000. Bins 0..2000 are the transform bit
// for bit, 2001..4095 are zero and bins from N on are not touched.
TEST_F(SpectrumService, KeepsBinsUpTo500HzAndZeroesTheRest) {
  std::mt19937 gen(3);
  std::uniform_int_distribution<int32_t> counts(-20000, 20000);
  for (int32_t i = 0; i < 4096; ++i) Etat.VoieRadiale[i] = counts(gen);
  // Filling every bin with 7.0 first shows which bins the call writes and which it leaves alone.
  for (gvx::TComplex& c : Etat.DFTRadiale) c = gvx::TComplex{7.0, 7.0};

  gvx::CalculSpectre(4096, Etat.VoieRadiale, Etat.DFTRadiale, 0.25);

  gvx::TCompVector in(4096), out(4096);
  for (int32_t i = 0; i < 4096; ++i) in[i] = gvx::Complex{static_cast<double>(Etat.VoieRadiale[i]), 0.0};
  gvx::ForwardFFT(4096, in, out);
  for (int32_t j = 0; j <= 2000; ++j) {
    // memcmp compares bit patterns, so each kept bin must equal a direct ForwardFFT of the same
    // counts exactly, not just closely.
    ASSERT_EQ(std::memcmp(&Etat.DFTRadiale[j].Re, &out[j].X, sizeof(double)), 0) << j;
    ASSERT_EQ(std::memcmp(&Etat.DFTRadiale[j].Im, &out[j].Y, sizeof(double)), 0) << j;
  }
  // A nonzero bin 2000 shows that the 500 Hz bin itself is kept rather than zeroed.
  EXPECT_NE(Etat.DFTRadiale[2000].Re, 0.0);
  for (int32_t j = 2001; j < 4096; ++j) ASSERT_TRUE(Etat.DFTRadiale[j].Re == 0.0 && Etat.DFTRadiale[j].Im == 0.0) << j;
  for (int32_t j = 4096; j < 32768; ++j) ASSERT_EQ(Etat.DFTRadiale[j].Re, 7.0) << j;
}

TEST_F(SpectrumService, ConstantSignalGivesOneBinAndComesBackDoubled) {
  const int32_t n = 8192, c = -37;
  for (int32_t i = 0; i < n; ++i) Etat.VoieRadiale[i] = c;
  // 1024 / 8192 gives 0.125 Hz per bin.
  gvx::CalculSpectre(n, Etat.VoieRadiale, Etat.DFTRadiale, 1024.0 / n);
  // All the energy lands in bin 0: 8192 × −37 = −303104.
  EXPECT_NEAR(Etat.DFTRadiale[0].Re, n * c, 1e-6);
  EXPECT_NEAR(Etat.DFTRadiale[0].Im, 0.0, 1e-6);
  for (int32_t j = 1; j < n; ++j) ASSERT_LT(std::hypot(Etat.DFTRadiale[j].Re, Etat.DFTRadiale[j].Im), 1e-6) << j;

  Etat.VoieFiltreeRadiale.fill(99);
  gvx::CalculSignalInverse(n, Etat.DFTRadiale, Etat.VoieFiltreeRadiale);
  // Each sample comes back as 2 × −37 = −74.
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(Etat.VoieFiltreeRadiale[i], 2 * c) << i;
  EXPECT_EQ(Etat.VoieFiltreeRadiale[n], 99);  // past N: untouched
}

// A cosine or sine on an exact bin comes back when below 500 Hz and vanishes above.
TEST_F(SpectrumService, ExactBinToneComesBackBelow500HzAndVanishesAbove) {
  struct Case {
    int32_t n;
    int32_t bin;
    bool sine;
    bool kept;
  };
  // 1024 samples per second: bin k is k * 1024 / n Hz.
  const Case cases[] = {{4096, 400, false, true},  {4096, 1999, true, true},  {32768, 3, false, true},
                        {16384, 8000, true, true}, {4096, 2020, false, false}, {32768, 16001, true, false}};
  // Traced: 4096/1999 is 499.75 Hz and 16384/8000 exactly 500 Hz, both kept; 4096/2020 is 505 Hz
  // and 32768/16001 about 500.03 Hz, both removed.
  for (const Case& c : cases) {
    const double amplitude = 12000.0;
    for (int32_t i = 0; i < c.n; ++i) {
      // The product is formed in 64 bits and reduced modulo n before scaling, so the phase stays
      // in [0, 2π).
      const double phase = kTwoPi * static_cast<double>(static_cast<int64_t>(c.bin) * i % c.n) / c.n;
      Etat.VoieRadiale[i] = gvx::Round(amplitude * (c.sine ? std::sin(phase) : std::cos(phase)));
    }
    gvx::CalculSpectre(c.n, Etat.VoieRadiale, Etat.DFTRadiale, 1024.0 / c.n);
    gvx::CalculSignalInverse(c.n, Etat.DFTRadiale, Etat.VoieFiltreeRadiale);
    int32_t worst = 0;
    for (int32_t i = 0; i < c.n; ++i) {
      const int32_t expected = c.kept ? Etat.VoieRadiale[i] : 0;
      worst = std::max(worst, std::abs(Etat.VoieFiltreeRadiale[i] - expected));
    }
    // One count of slack covers rounding the samples to integers at both ends.
    EXPECT_LE(worst, 1) << "n " << c.n << " bin " << c.bin;
  }
}

TEST_F(SpectrumService, CoefficientsOneKeepAndZeroClearOnlyTheFirstNBins) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> dist(-1e4, 1e4);
  for (gvx::TComplex& c : Etat.DFTRadiale) c = gvx::TComplex{dist(gen), dist(gen)};
  // A copy of the whole array lets the test check both the changed and the untouched regions.
  const gvx::TableauTransformeeFourrier before = Etat.DFTRadiale;

  Etat.CoefPonderationSismique.fill(1.0);
  gvx::AppliqueCoefficients(8192, Etat.CoefPonderationSismique, Etat.DFTRadiale);
  // A factor of 1.0 leaves every value identical bit for bit.
  EXPECT_EQ(std::memcmp(Etat.DFTRadiale.data(), before.data(), sizeof before), 0);

  Etat.CoefPonderationSismique.fill(0.0);
  gvx::AppliqueCoefficients(8192, Etat.CoefPonderationSismique, Etat.DFTRadiale);
  for (int32_t j = 0; j < 8192; ++j) ASSERT_TRUE(Etat.DFTRadiale[j].Re == 0.0 && Etat.DFTRadiale[j].Im == 0.0) << j;
  // Bins from 8192 on keep their old values, so only the first N factors are applied.
  EXPECT_EQ(std::memcmp(&Etat.DFTRadiale[8192], &before[8192], (32768 - 8192) * sizeof(gvx::TComplex)), 0);
}

// A length the transform refuses leaves the destination as it was (status -1)
// instead of filling it from the last transform's scratch.
TEST_F(SpectrumService, RefusedLengthLeavesTheDestinationAlone) {
  Etat.VoieRadiale.fill(500);
  // This successful call leaves a transform in the work vectors, which the refused calls below
  // must not copy out.
  gvx::CalculSpectre(4096, Etat.VoieRadiale, Etat.DFTRadiale, 0.25);  // scratch now holds a transform
  Etat.DFTFiltreeRadiale.fill(gvx::TComplex{3.0, 4.0});
  Etat.VoieFiltreeRadiale.fill(11);
  // 100 and 4095 are not powers of two, 0 and −4 are not positive, and 65536 exceeds the
  // 32768-element arrays.
  for (int32_t n : {0, 100, 4095, 65536, -4}) {
    gvx::CalculSpectre(n, Etat.VoieRadiale, Etat.DFTFiltreeRadiale, 0.25);
    EXPECT_EQ(gvx::GetNumericStatus(), -1) << n;
    gvx::CalculSignalInverse(n, Etat.DFTRadiale, Etat.VoieFiltreeRadiale);
    EXPECT_EQ(gvx::GetNumericStatus(), -1) << n;
  }
  for (const gvx::TComplex& c : Etat.DFTFiltreeRadiale) ASSERT_TRUE(c.Re == 3.0 && c.Im == 4.0);
  for (int32_t v : Etat.VoieFiltreeRadiale) ASSERT_EQ(v, 11);
}

}  // namespace
