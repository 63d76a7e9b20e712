#include <gtest/gtest.h>

#include <cstdint>

#include "records/AnalysisState.h"

using namespace gvx;

TEST(RecalageZero, SubtractsTheRoundedMeanOfTheFirst250Samples) {
  const struct { int32_t somme; int32_t offset; } cas[] = {{125, 0}, {375, 2}, {-375, -2}, {625, 2}, {250, 1}};
  for (const auto& c : cas) {
    ReinitialiseEtat();
    Etat.NombreEchantillons = 1000;
    Etat.VoieRadiale[0] = c.somme;  // the sum is what counts, not the spread
    Etat.VoieRadiale[500] = 10;
    RecalageZero();
    EXPECT_EQ(Etat.VoieRadiale[0], c.somme - c.offset) << c.somme;
    EXPECT_EQ(Etat.VoieRadiale[500], 10 - c.offset) << c.somme;
    EXPECT_EQ(Etat.VoieAcoustique[1], 0);
  }
}

TEST(RecalageZero, ShortRecordDividesBy250AndLeavesTheTail) {
  ReinitialiseEtat();
  Etat.NombreEchantillons = 100;
  for (int i = 0; i < 100; ++i) Etat.VoieVerticale[static_cast<size_t>(i)] = 10;  // sum 1000 -> offset 4
  RecalageZero();
  EXPECT_EQ(Etat.VoieVerticale[0], 6);
  EXPECT_EQ(Etat.VoieVerticale[99], 6);
  EXPECT_EQ(Etat.VoieVerticale[100], 0);
}

TEST(RecalageZero, LargeCountsDoNotOverflowTheSum) {
  ReinitialiseEtat();
  Etat.NombreEchantillons = 300;
  for (int i = 0; i < 300; ++i) Etat.VoieTransverse[static_cast<size_t>(i)] = 2000000000;
  RecalageZero();
  EXPECT_EQ(Etat.VoieTransverse[0], 0);
  EXPECT_EQ(Etat.VoieTransverse[299], 0);
  // Extreme values keep within the sample range.
  ReinitialiseEtat();
  Etat.NombreEchantillons = 300;
  for (int i = 0; i < 250; ++i) Etat.VoieTransverse[static_cast<size_t>(i)] = -2000000000;
  Etat.VoieTransverse[260] = INT32_MAX;
  RecalageZero();
  EXPECT_EQ(Etat.VoieTransverse[0], 0);
  EXPECT_EQ(Etat.VoieTransverse[260], INT32_MAX);
}

// gvx analyse makes the statics resident through the linker's bounds: that
// only means the analysis state while the state is one of those statics.
TEST(EtatAnalyse, LiesAmongTheZeroInitialisedStatics) { EXPECT_TRUE(gvx::MakeStaticsResident()); }
