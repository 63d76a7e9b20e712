#include <cmath>
#include <random>

#include "AnalysesFixture.h"
#include "analyses/Masks.h"
#include "analyses/Weighting.h"
#include "common/Errors.h"

namespace gvx::testing {
namespace {

class Curves : public AnalysesTest {
 protected:
  void SetUp() override {
    AnalysesTest::SetUp();
    Etat.TailleFFT = 4096;
    Etat.PasFrequence = 0.25;  // 1024 samples per second
  }
  // Indices of the bins below TailleFFT where the mask is 1; every other bin must be 0.
  static std::pair<int, int> Bande(const TableauCoefPonderation& m) {
    int premier = -1, dernier = -1;
    for (int i = 0; i < 4096; ++i) {
      if (m[i] == 1.0) {
        if (premier < 0) premier = i;
        EXPECT_EQ(dernier, premier < i ? i - 1 : -1) << "hole in the band before bin " << i;
        dernier = i;
      } else {
        EXPECT_EQ(m[i], 0.0) << "bin " << i;
      }
    }
    return {premier, dernier};
  }
};

TEST_F(Curves, SeismicWeightingAtItsBins) {
  Etat.CoefPonderationSismique[4096] = 7;  // past TailleFFT: left alone
  FichiersPonderation();
  const auto& c = Etat.CoefPonderationSismique;
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[3], 0);
  EXPECT_EQ(c[4], 5);
  EXPECT_EQ(c[10], 2);  // 2.5 Hz
  for (int i = 20; i <= 120; ++i) EXPECT_EQ(c[i], 1) << i;
  EXPECT_EQ(c[121], 30 / 30.25);
  EXPECT_DOUBLE_EQ(c[400], 0.3);
  EXPECT_EQ(c[401], 0);
  EXPECT_EQ(c[4095], 0);
  EXPECT_EQ(c[4096], 7);
}

TEST_F(Curves, AcousticWeightingAtItsBins) {
  FichiersPonderation();
  const auto& c = Etat.CoefPonderationAcoustique;
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[3], 0);
  EXPECT_NEAR(c[4], 1.585e-7, 0.001e-7);    // 1 Hz, -136 dB
  EXPECT_NEAR(c[80], 0.003326, 0.000001);   // 20 Hz
  EXPECT_NEAR(c[200], 0.03307, 0.00001);    // 50 Hz
  EXPECT_NEAR(c[400], 0.1052, 0.0001);      // 100 Hz
  EXPECT_NEAR(c[800], 0.3326, 0.0001);      // 200 Hz
  EXPECT_EQ(c[801], 0);
  // Just above 20 Hz the second band's formula applies.
  EXPECT_DOUBLE_EQ(c[81], FacteurPonderationAcoustique(20.25));
  EXPECT_NEAR(FacteurPonderationAcoustique(20.0 + 1e-9), std::pow(10.0, -49.61 / 20), 1e-6);
}

TEST_F(Curves, FixedMasks) {
  FiltreDepl();
  EXPECT_EQ(Bande(Etat.MasqueDeplacement), std::make_pair(8, 400));  // 2 Hz .. 100 Hz
  FiltreAccel();
  EXPECT_EQ(Bande(Etat.MasqueAcceleration), std::make_pair(4, 400));
  FiltreSignalSimule();
  EXPECT_EQ(Bande(Etat.MasqueSimulation), std::make_pair(4, 400));
}

TEST_F(Curves, FilterMaskFromTheBandBoxes) {
  TextesPanneau initial;  // "1" and "30"
  FiltreSignalBrut(initial);
  EXPECT_EQ(Bande(Etat.MasqueFiltre), std::make_pair(4, 120));
  struct Cas {
    std::string bas, haut;
    std::pair<int, int> bande;
  };
  for (const Cas& c : {Cas{" 2", "+40", {8, 160}}, Cas{"0", "40", {0, 160}}, Cas{"40", "2", {-1, -1}},
                       Cas{"-5", "600", {0, 2400}}}) {
    TextesPanneau p;
    p.EdtFinf = c.bas;
    p.EdtFsup = c.haut;
    FiltreSignalBrut(p);
    EXPECT_EQ(Bande(Etat.MasqueFiltre), c.bande) << c.bas << " / " << c.haut;
  }
}

TEST_F(Curves, BandBoxesThatAreNotWholeNumbersChangeNothing) {
  for (const auto& [bas, haut] : std::vector<std::pair<std::string, std::string>>{
           {"1.5", "30"}, {"1", ""}, {"", "30"}, {"1", "30 "}, {"1", "3O"}, {"1", "99999999999"}}) {
    Etat.MasqueFiltre.fill(0.5);
    TextesPanneau p;
    p.EdtFinf = bas;
    p.EdtFsup = haut;
    EXPECT_THROW(FiltreSignalBrut(p), ConversionError) << bas << " / " << haut;
    EXPECT_EQ(Etat.MasqueFiltre[4], 0.5);
    EXPECT_EQ(Etat.MasqueFiltre[0], 0.5);
  }
}

}  // namespace
}  // namespace gvx::testing

namespace gvx::testing {
namespace {

// The tables are rebuilt record after record with other steps, lengths and
// bands: their whole content must always be what storing every bin gives.
TEST_F(AnalysesTest, RebuiltTablesEqualFullStores) {
  TableauCoefPonderation masque{}, sismique{}, acoustique{};
  std::mt19937 rng(3);
  const int32_t tailles[] = {4096, 8192, 16384, 32768};
  const int32_t frequences[] = {1024, 2000, 2048, 4096, 8000};
  // First a long record with a wide band, then a short one (its upper bins
  // keep the long one's values), then a long one again; then at random.
  const int32_t scenario[][4] = {{32768, 4096, 0, 600}, {4096, 1024, 1, 30}, {32768, 4096, 1, 30}};
  for (int essai = 0; essai < 200; ++essai) {
    const bool script = essai < 3;
    Etat.TailleFFT = script ? scenario[essai][0] : tailles[rng() % 4];
    Etat.PasFrequence =
        static_cast<double>(script ? scenario[essai][1] : frequences[rng() % 5]) / Etat.TailleFFT;
    const int32_t bas = script ? scenario[essai][2] : static_cast<int32_t>(rng() % 120) - 10;
    const int32_t haut = script ? scenario[essai][3] : static_cast<int32_t>(rng() % 600);
    TextesPanneau p;
    p.EdtFinf = std::to_string(bas);
    p.EdtFsup = std::to_string(haut);
    FiltreSignalBrut(p);
    FichiersPonderation();
    for (int32_t i = 0; i < Etat.TailleFFT; ++i) {
      const double f = i * Etat.PasFrequence;
      masque[i] = (bas <= f && f <= haut) ? 1.0 : 0.0;
      sismique[i] = FacteurPonderationSismique(f);
      acoustique[i] = FacteurPonderationAcoustique(f);
    }
    ASSERT_EQ(Etat.MasqueFiltre, masque) << "trial " << essai;
    ASSERT_EQ(Etat.CoefPonderationSismique, sismique) << "trial " << essai;
    ASSERT_EQ(Etat.CoefPonderationAcoustique, acoustique) << "trial " << essai;
  }
}

}  // namespace
}  // namespace gvx::testing
