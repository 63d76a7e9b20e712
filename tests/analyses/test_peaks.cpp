/*
 * Checks the radial channel's peak helpers: peak magnitude, the frequency of the half-period
 * around the peak in tenths of hertz, the same frequency in hertz, and the spectrum peak. Prepare
 * sets only the sample count and rate; the tests then write samples straight into the state's
 * radial channel. FrequenceReference redoes the half-period search naively, one scan per peak
 * sample, and serves as the oracle for extreme values and 300 random records. Expected frequencies
 * are 10·fs/(2·d), rounded, where d is the distance between the samples that bound the lobe.
 */
#include <random>

#include "AnalysesFixture.h"
#include "analyses/Peaks.h"
#include "common/Round.h"

namespace gvx::testing {
namespace {

class Peaks : public AnalysesTest {
 protected:
  void Prepare(int32_t n, int32_t fs = 1024) {
    Etat.NombreEchantillons = n;
    Etat.FrequenceEchantillonnage = fs;
  }
  // A reference into the shared state, so writes through v land in Etat.VoieRadiale.
  TableauSignalsismique& v = Etat.VoieRadiale;
};

// The half-period search exactly as written, one scan per peak sample.
int32_t FrequenceReference(const TableauSignalsismique& V, int32_t n, int32_t fs) {
  // The searched window is 100..n-101, so 201 samples is the smallest record with a non-empty
  // window (n = 201 gives [100, 100]).
  if (n < 201) return 0;
  int64_t peak = 0;
  // Magnitudes are taken in int64 so that INT32_MIN gives 2147483648 instead of overflowing.
  for (int32_t i = 100; i <= n - 101; ++i) peak = std::max<int64_t>(peak, std::abs(int64_t{V[i]}));
  int32_t bs = 0, be = 0;
  for (int32_t i = 100; i <= n - 101; ++i) {
    if (std::abs(int64_t{V[i]}) != peak) continue;
    // True for a zero or a sample of the opposite sign, which bounds the lobe on either side; a
    // zero peak matches nothing, so its scans run to 0 and n-1.
    auto left = [&](int32_t x) { return (V[i] > 0 && x <= 0) || (V[i] < 0 && x >= 0); };
    int32_t j = i - 1;
    while (j > 0 && !left(V[j])) --j;
    int32_t k = i + 1;
    while (k < n - 1 && !left(V[k])) ++k;
    // Only a strictly longer span replaces the kept one, so among equal spans the earliest peak
    // sample wins.
    if (k - j > be - bs) bs = j, be = k;
  }
  if (be == bs) return 0;
  // Example: a lobe at 1000..1004 has bounds 999 and 1005, so d = 6 and 10·1024/12 = 853.3 rounds
  // to 853.
  return Round(10.0 * fs / (2.0 * (be - bs)));
}

TEST_F(Peaks, ShortRecordsGiveZero) {
  Prepare(200);
  v[150] = 99;
  EXPECT_EQ(ValeurMax(v), 0);
  EXPECT_EQ(FrequenceduMax(v), 0);
}

TEST_F(Peaks, EdgesOfTheRecordAreNotSearched) {
  Prepare(1000);
  v[99] = 500;   // first 100 samples
  // Index 900 is n - 100, the first of the last 100 samples, so it is not searched.
  v[900] = -400; // last 100 samples (n - 100 = 900)
  v[500] = 30;
  // A magnitude of 20 lies inside the window but is below 30.
  v[899] = -20;
  EXPECT_EQ(ValeurMax(v), 30);
}

TEST_F(Peaks, LonePositiveLobeOfFiveSamples) {
  Prepare(4096);
  for (int i = 0; i < 5; ++i) v[1000 + i] = 10 + i;
  EXPECT_EQ(ValeurMax(v), 14);
  EXPECT_EQ(FrequenceduMax(v), 853);  // d = 6: 10240 / 12
  EXPECT_DOUBLE_EQ(PeakFrequencyHz(v), 85.3);  // the same in hertz
}

TEST_F(Peaks, LongerHalfPeriodWins) {
  Prepare(4096);
  for (int i = 0; i < 3; ++i) v[1000 + i] = 50;    // d = 4, positive
  // All three peaks have magnitude 50, so the negative lobe's longer span decides the result, not
  // sign or order.
  for (int i = 0; i < 7; ++i) v[2000 + i] = -50;   // d = 8, negative
  for (int i = 0; i < 5; ++i) v[3000 + i] = i == 2 ? 50 : 10;  // d = 6, later
  EXPECT_EQ(FrequenceduMax(v), 640);               // 10240 / 16
}

TEST_F(Peaks, ChannelOfZeros) {
  Prepare(4096);
  EXPECT_EQ(ValeurMax(v), 0);
  // All 4096 samples equal the zero peak, so every scan runs from 0 to 4095: d = 4095.
  EXPECT_EQ(FrequenceduMax(v), 1);  // 10240 / (2 * 4095) = 1.25
  Prepare(32768);
  EXPECT_EQ(FrequenceduMax(v), Round(10240.0 / (2.0 * 32767)));
}

TEST_F(Peaks, ExtremeCountsDoNotOverflow) {
  Prepare(1000);
  v[500] = INT32_MIN;
  v[600] = INT32_MAX;
  // The INT32_MIN sample has the larger true magnitude, but the reported value is capped at
  // INT32_MAX; the frequency must follow the reference, whose int64 peak is at 500.
  EXPECT_EQ(ValeurMax(v), INT32_MAX);
  EXPECT_EQ(FrequenceduMax(v), FrequenceReference(v, 1000, 1024));
}

// Many equal peaks of both signs, zeros and short lobes: the linear search
// must pick the same half-period as the literal one.
TEST_F(Peaks, SameResultAsTheLiteralSearch) {
  std::mt19937 rng(7);
  for (int essai = 0; essai < 300; ++essai) {
    const int32_t n = 201 + static_cast<int32_t>(rng() % 900);
    Prepare(n, 1024 + static_cast<int32_t>(rng() % 4000));
    // Small amplitudes produce values in [-amplitude, amplitude], giving many equal peaks and
    // zeros to test tie-breaking.
    const int amplitude = 1 + static_cast<int>(rng() % 3);
    // The whole table is rewritten, so samples past n are zero and nothing is left over from the
    // previous trial.
    for (int32_t i = 0; i < TailleMaxSignal; ++i)
      v[i] = i < n ? static_cast<int32_t>(rng() % (2 * amplitude + 1)) - amplitude : 0;
    ASSERT_EQ(FrequenceduMax(v), FrequenceReference(v, n, Etat.FrequenceEchantillonnage)) << "trial " << essai;
  }
}

TEST_F(Peaks, SpectrumPeakBetweenOneAndTwoHundredHertz) {
  // With 0.25 Hz per bin, 1 Hz to 200 Hz are bins 4 to 800.
  Etat.PasFrequence = 0.25;
  auto& d = Etat.DFTRadiale;
  EXPECT_EQ(ValeurDFTMax(d), 0);
  d[3] = {1000, 0};   // 0.75 Hz: not searched
  d[801] = {900, 0};  // 200.25 Hz: not searched
  d[800] = {3, 4};    // 200 Hz: modulus 5
  EXPECT_EQ(ValeurDFTMax(d), 5);
  // 6.5 is larger than 5 and rounds half to even, giving 6.
  d[4] = {6.5, 0};    // 1 Hz, rounded to even
  EXPECT_EQ(ValeurDFTMax(d), 6);
}

}  // namespace
}  // namespace gvx::testing
