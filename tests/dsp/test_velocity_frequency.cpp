// Half-period (velocity-frequency) analysis of a velocity channel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "dsp/VelocityFrequency.h"
#include "records/AnalysisState.h"

namespace {

using gvx::Etat;

// 1/8 count: a count of 2 is exactly 0.25 mm/s, a count of 3 passes the threshold.
constexpr double kEchelle = 0.125;
constexpr int32_t kRate = 1024;

class VelocityFrequency : public ::testing::Test {
 protected:
  void SetUp() override { gvx::ReinitialiseEtat(); }

  // Samples start .. start + length - 1 set to value.
  static void Lobe(int32_t start, int32_t length, int32_t value) {
    for (int32_t i = start; i < start + length; ++i) Etat.VoieRadiale[i] = value;
  }

  // Stored points, up to the first zero frequency.
  static std::vector<std::pair<double, double>> Points(const gvx::TableauCourbeVitesseFrequence& t) {
    std::vector<std::pair<double, double>> points;
    for (const auto& p : t) {
      if (p.first == 0.0) break;
      points.push_back(p);
    }
    return points;
  }

  static std::vector<std::pair<double, double>> Run(int32_t n, int32_t rate = kRate) {
    gvx::CalculCourbeVitesseFrequence(Etat.CourbeVFRadiale, Etat.VoieRadiale, rate, kEchelle, n);
    return Points(Etat.CourbeVFRadiale);
  }
};

TEST_F(VelocityFrequency, ShortRecordsGiveACleanEmptyTable) {
  Lobe(100, 20, 400);
  for (int32_t n : {200, 150, 0, -7, std::numeric_limits<int32_t>::min()}) {
    Etat.CourbeVFRadiale.fill({5.0, 5.0});
    gvx::CalculCourbeVitesseFrequence(Etat.CourbeVFRadiale, Etat.VoieRadiale, kRate, kEchelle, n);
    for (const auto& p : Etat.CourbeVFRadiale) ASSERT_TRUE(p.first == 0.0 && p.second == 0.0) << n;
  }
  // One more sample and position 100 may start a lobe.
  EXPECT_EQ(Run(201).size(), 1u);
}

// 51 samples between two zero samples: d = 52, f = 1024 / 104.
TEST_F(VelocityFrequency, LobeBetweenZerosGivesOnePoint) {
  for (int32_t i = 0; i < 51; ++i) Etat.VoieRadiale[1000 + i] = 40 + (i < 25 ? i : 50 - i);  // peak 65 at 1025
  const auto points = Run(4096);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].first, 1024.0 / 104.0);
  EXPECT_NEAR(points[0].first, 9.846, 1e-3);
  EXPECT_EQ(points[0].second, 65 * kEchelle);
}

// Frequencies from 1 up to (not including) 100 Hz are stored; the scan goes
// on after a lobe that is skipped.
TEST_F(VelocityFrequency, OnlyLobesBetween1And100HzAreStored) {
  struct Case {
    int32_t rate;
    int32_t length;
    bool stored;
    double frequency;
  };
  const Case cases[] = {
      {1024, 4, false, 102.4},         {1024, 5, true, 1024.0 / 12.0},  {1024, 511, true, 1.0},
      {1024, 512, false, 1024.0 / 1026}, {1000, 4, false, 100.0},       {1000, 499, true, 1.0},
      {1000, 500, false, 1000.0 / 1002},
  };
  for (const Case& c : cases) {
    gvx::ReinitialiseEtat();
    Lobe(1000, c.length, -30);
    Lobe(3000, 51, 30);  // a lobe after it is always found
    const auto points = Run(8192, c.rate);
    ASSERT_EQ(points.size(), c.stored ? 2u : 1u) << c.rate << " " << c.length;
    if (c.stored) {
      EXPECT_DOUBLE_EQ(points[0].first, c.frequency) << c.length;
      EXPECT_EQ(points[0].second, 30 * kEchelle);
    }
    EXPECT_DOUBLE_EQ(points.back().first, c.rate / 104.0) << c.length;
  }
  EXPECT_NEAR(1024.0 / 12.0, 85.33, 5e-3);
}

// A velocity of exactly 0.25 rounds (ties to even) to 2 tenths and is not
// taken; one stronger sample takes the whole lobe, bounds included.
TEST_F(VelocityFrequency, ThresholdOfExactlyQuarterIsNotTaken) {
  Lobe(1000, 30, 2);
  Lobe(2000, 30, -2);
  EXPECT_TRUE(Run(4096).empty());

  Etat.VoieRadiale[1003] = 3;  // 0.375 mm/s
  const auto points = Run(4096);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].first, 1024.0 / 62.0);  // samples 1000..1029: d = 31
  EXPECT_EQ(points[0].second, 3 * kEchelle);
}

// The scan resumes one past the first sample <= 0, so the negative lobe is
// measured from its second sample (its first one is never a start).
TEST_F(VelocityFrequency, PositiveLobeFollowedDirectlyByNegativeOne) {
  Lobe(1000, 10, 20);
  Lobe(1010, 20, -40);
  Etat.VoieRadiale[1010] = -90;
  Etat.VoieRadiale[1020] = -60;
  const auto points = Run(4096);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].first, 1024.0 / 22.0);  // debut 999, fin 1010
  EXPECT_EQ(points[0].second, 20 * kEchelle);
  EXPECT_DOUBLE_EQ(points[1].first, 1024.0 / 42.0);  // debut 1009, fin 1030
  EXPECT_EQ(points[1].second, 60 * kEchelle);
}

TEST_F(VelocityFrequency, FirstAndLast100SamplesNeverStartALobe) {
  Lobe(20, 40, 50);
  Lobe(4096 - 90, 40, 50);
  EXPECT_TRUE(Run(4096).empty());
  // A lobe running across sample 100 is taken from there, with its full length.
  Lobe(90, 20, -50);
  const auto points = Run(4096);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].first, 1024.0 / 42.0);
}

TEST_F(VelocityFrequency, PeakIsTheFirstOfEqualExtremes) {
  const int32_t values[] = {0, 5, 9, 4, 9, 9, 2, 0, -3, -7, -7, -1, 0};
  for (int32_t i = 0; i < 13; ++i) Etat.VoieRadiale[500 + i] = values[i];
  int32_t position = 501, fin = -1, debut = -1;
  gvx::AnalyseDemiPeriode(Etat.VoieRadiale, 4096, position, fin, debut);
  EXPECT_EQ(position, 502);
  EXPECT_EQ(debut, 500);
  EXPECT_EQ(fin, 507);
  position = 508;
  gvx::AnalyseDemiPeriode(Etat.VoieRadiale, 4096, position, fin, debut);
  EXPECT_EQ(position, 509);
  EXPECT_EQ(debut, 507);
  EXPECT_EQ(fin, 512);
}

// Bounds stop at the ends of the record; nothing outside 0..n-1 (or the
// array, whatever n says) is read.
TEST_F(VelocityFrequency, BoundsStayInsideTheSamples) {
  Lobe(0, 50, 30);
  int32_t position = 10, fin = 0, debut = 0;
  gvx::AnalyseDemiPeriode(Etat.VoieRadiale, 4096, position, fin, debut);
  EXPECT_EQ(debut, 0);  // the scan back stops at sample 0
  EXPECT_EQ(fin, 50);

  Lobe(32600, 168, 30);  // up to the last sample of the array
  position = 32700;
  gvx::AnalyseDemiPeriode(Etat.VoieRadiale, std::numeric_limits<int32_t>::max(), position, fin, debut);
  EXPECT_EQ(fin, 32768);
  EXPECT_EQ(debut, 32599);
  const auto points = Run(1 << 30);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_DOUBLE_EQ(points[0].first, 1024.0 / 338.0);

  for (int32_t outside : {-1, 4096, 40000}) {
    position = outside;
    gvx::AnalyseDemiPeriode(Etat.VoieRadiale, 4096, position, fin, debut);
    EXPECT_EQ(position, outside);
    EXPECT_EQ(fin, outside);
    EXPECT_EQ(debut, outside);
  }
}

// Thousands of qualifying lobes: the first 1001, in time order, fill the
// table and nothing is written past it.
TEST_F(VelocityFrequency, MoreLobesThanTheTableHolds) {
  struct Guarded {
    gvx::TableauCourbeVitesseFrequence table;
    std::array<double, 64> guard;
  };
  static Guarded g;
  g.guard.fill(-123.0);
  int32_t lobes = 0;
  for (int32_t start = 0; start + 5 <= 32768; start += 5, ++lobes) Lobe(start, 5, (lobes % 2 ? -1 : 1) * (10 + lobes));
  gvx::CalculCourbeVitesseFrequence(g.table, Etat.VoieRadiale, kRate, kEchelle, 32768);
  for (double v : g.guard) ASSERT_EQ(v, -123.0);
  // The first lobe to start after sample 100 is number 20 (samples 100..104).
  for (int32_t k = 0; k < 1001; ++k) {
    ASSERT_DOUBLE_EQ(g.table[k].first, 1024.0 / 12.0) << k;
    ASSERT_EQ(g.table[k].second, (10 + 20 + k) * kEchelle) << k;
  }
}

}  // namespace
