#include <gtest/gtest.h>

#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "views/AfficheInfos.h"

using namespace gvx;

namespace {
class InfoPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    SetDecimalSeparator('.');
    Etat.LigneEnTete = "7,25,18,14,32,12,5";
    Etat.NombreEchantillons = 4096;
    Etat.FrequenceEchantillonnage = 1024;
    Etat.CoefVitesse = 0.0625;
    Etat.CoefAcoustique = 1.0;
    Etat.NumeroAppareil = 5;
  }
  void TearDown() override { SetDecimalSeparator('.'); }
  TextesPanneau p;
};
}  // namespace

TEST_F(InfoPanel, DateHourAndTimeWindow) {
  AfficheInfos(p);
  EXPECT_EQ(p.EdtDate, "25/7/18");
  EXPECT_EQ(p.EdtHeure, "14 h 32 min");
  EXPECT_EQ(p.EdtTmin, "0.000");
  EXPECT_EQ(p.EdtTmax, "4.000");
  // Fields as they stand, blanks included; missing ones are empty.
  Etat.LigneEnTete = "7, 25";
  AfficheInfos(p);
  EXPECT_EQ(p.EdtDate, " 25/7/");
  EXPECT_EQ(p.EdtHeure, " h  min");
  Etat.LigneEnTete.clear();
  AfficheInfos(p);
  EXPECT_EQ(p.EdtDate, "//");
}

TEST_F(InfoPanel, AcousticPeakInDecibelsOrKilopascals) {
  Etat.VoieAcoustique[2000] = -200;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtAcoustique, "140");
  EXPECT_EQ(p.Label13, "dB at");
  Etat.CoefAcoustique = 71.0;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtAcoustique, "14.20");
  EXPECT_EQ(p.Label13, "kPa at");
  // No peak: no logarithm of zero.
  Etat.VoieAcoustique[2000] = 0;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtAcoustique, "0.00");
  Etat.CoefAcoustique = 1.0;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtAcoustique, "94");
  EXPECT_EQ(p.Label13, "dB at");
}

TEST_F(InfoPanel, GroundPeaksInMillimetresPerSecondOrCountsForEquipment106) {
  Etat.VoieRadiale[1000] = 1000;
  Etat.VoieTransverse[1000] = -400;
  Etat.VoieVerticale[1000] = 4;
  Etat.CoefVitesse = 0.01;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtRadiale, "2.5");
  EXPECT_EQ(p.EdtTransverse, "1.0");
  EXPECT_EQ(p.EdtVerticale, "0.0");
  Etat.NumeroAppareil = 106;
  Etat.CoefVitesse = 1.0;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtRadiale, "1000.0");
  EXPECT_EQ(p.EdtTransverse, "400.0");
  SetDecimalSeparator(',');
  AfficheInfos(p);
  EXPECT_EQ(p.EdtRadiale, "1000,0");
  EXPECT_EQ(p.EdtTmax, "4,000");
}

TEST_F(InfoPanel, FrequenciesInHertzWithOneDecimal) {
  // A lone positive lobe of 99 samples: half-period of 100 steps at 4740 per
  // second gives 47400 / 200 = 237 tenths of a hertz.
  Etat.FrequenceEchantillonnage = 4740;
  for (size_t i = 1001; i < 1100; ++i) Etat.VoieRadiale[i] = 50;
  Etat.VoieRadiale[1050] = 80;
  AfficheInfos(p);
  EXPECT_EQ(p.EdtFrad, "23.7");
  EXPECT_EQ(p.EdtFTrans, "0.6");  // zero channel: 47400 / 8190 rounds to 6 tenths
  EXPECT_EQ(p.EdtFacous, "0.6");
}

// An accelerometer's peaks are mg: the three ground units say so; every other
// equipment keeps mm/s, and a later load of one puts the labels back.
TEST_F(InfoPanel, GroundUnitLabelsFollowTheEquipment) {
  Etat.VoieRadiale[1000] = 231;
  const struct {
    int32_t appareil;
    double coef;
    const char* pic;
    const char* unite;
  } cas[] = {{106, 1.0, "231.0", "mg at"}, {5, 0.01, "0.6", "mm/s at"}, {120, 0.0625, "3.7", "mm/s at"}};
  for (const auto& c : cas) {
    Etat.NumeroAppareil = c.appareil;
    Etat.CoefVitesse = c.coef;
    AfficheInfos(p);
    EXPECT_EQ(p.EdtRadiale, c.pic) << c.appareil;
    EXPECT_EQ(p.Label10, c.unite) << c.appareil;
    EXPECT_EQ(p.Label11, c.unite) << c.appareil;
    EXPECT_EQ(p.Label12, c.unite) << c.appareil;
  }
}
