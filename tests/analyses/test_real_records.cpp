// Every command on the real recordings: the derived records read back into
// the very arrays the commands computed.
#include "AnalysesFixture.h"

namespace gvx::testing {
namespace {

TEST_F(AnalysesTest, RealRecordsRoundTrip) {
  // The test is skipped unless GVX_SHARED names a folder that holds realdata/records.
  const char* shared = std::getenv("GVX_SHARED");
  if (shared == nullptr || !fs::exists(fs::path(shared) / "realdata/records")) GTEST_SKIP() << "GVX_SHARED not set";
  TempFolder sortie;
  TempFolder sequence;
  // A header line, then four holes fired at 0, 25, 50 and 75.
  WriteFile(sequence / "seq.txt", "Hole;Time\n1;0\n2;25\n3;50\n4;75\n");
  int vus = 0;
  for (const auto& e : fs::directory_iterator(fs::path(shared) / "realdata/records")) {
    if (e.path().extension() != ".gvx") continue;
    SCOPED_TRACE(e.path().string());
    ++vus;
    // The state is reset for each recording so that flags and arrays from the previous file do not
    // carry over; the output folder and sequence are set again after it.
    ReinitialiseEtat();
    FakeWindow w;
    SetOutputFolder(sortie.chemin().string());
    Squencedetir1Click(sequence / "seq.txt");
    w(ChargeEnregistrement(e.path().string()));
    for (auto c : {FFTClick, PonderationClick, FiltreClick, DeplacementClick, AccelerationClick,
                   SimulationdusignalClick})
      w(c(w.panneau));
    EXPECT_TRUE(w.messages.empty());
    // One view per step: loading gives 1, then the six commands give 3, 4, 5, 7, 6, 8 in the order
    // they ran.
    EXPECT_EQ(w.vues, (std::vector<int32_t>{1, 3, 4, 5, 7, 6, 8}));
    const std::string nom = e.path().stem().string();
    const int32_t n = Etat.NombreEchantillons;
    struct Attendu {
      std::string label;
      std::vector<const TableauSignalsismique*> voies;
    };
    // Each export label with the four arrays expected in its columns; three of them keep the raw
    // acoustic channel in column 0.
    const std::vector<Attendu> attendus = {
        {"pondere", {&Etat.VoiePondereeAcoustique, &Etat.VoiePondereeRadiale, &Etat.VoiePondereeVerticale,
                     &Etat.VoiePondereeTransverse}},
        {"filtre130Hz", {&Etat.VoieFiltreeAcoustique, &Etat.VoieFiltreeRadiale, &Etat.VoieFiltreeVerticale,
                         &Etat.VoieFiltreeTransverse}},
        {"deplacement", {&Etat.VoieAcoustique, &Etat.DeplacementRadial, &Etat.DeplacementVertical,
                         &Etat.DeplacementTransverse}},
        {"acceleration", {&Etat.VoieAcoustique, &Etat.AccelerationExportRadiale, &Etat.AccelerationExportVerticale,
                          &Etat.AccelerationExportTransverse}},
        {"simule", {&Etat.VoieAcoustique, &Etat.VoieSimuleeRadiale, &Etat.VoieSimuleeVerticale,
                    &Etat.VoieSimuleeTransverse}}};
    // The copies are taken before any read-back, because reading overwrites the state, including
    // VoieAcoustique, which several expected columns point to.
    std::vector<std::vector<int32_t>> copies;
    for (const auto& a : attendus)
      for (const auto* v : a.voies) copies.emplace_back(v->begin(), v->begin() + n);
    // k walks the copies in the same order they were made: four per label.
    size_t k = 0;
    for (const auto& a : attendus) {
      Etat.CheminEnregistrement = (sortie.chemin() / (nom + a.label + ".gvx")).string();
      InitialisationFichier();
      LectureFichierSismique();
      // A failed ASSERT here ends the whole test, not just this recording.
      ASSERT_EQ(Etat.NombreEchantillons, n) << a.label;
      for (const auto* v : {&Etat.VoieAcoustique, &Etat.VoieRadiale, &Etat.VoieVerticale, &Etat.VoieTransverse}) {
        // k % 4 gives the column, 0 for acoustic through 3 for transverse.
        EXPECT_TRUE(std::equal(copies[k].begin(), copies[k].end(), v->begin())) << a.label << " column " << k % 4;
        ++k;
      }
    }
    EXPECT_TRUE(fs::exists(sortie.chemin() / (nom + "FFT.csv")));
  }
  // Fails if the folder held no .gvx file, so an empty folder cannot pass silently.
  EXPECT_GT(vus, 0);
}

}  // namespace
}  // namespace gvx::testing
