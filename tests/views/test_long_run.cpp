// A long session in one process: many records loaded in a row, every command
// and every view on each. Memory must stay flat and no file stay open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "canvas/RecordingCanvas.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "support/TestEnvironment.h"
#include "views/AfficheInfos.h"
#include "views/DessineVue.h"
#include "views/ViewKinds.h"

namespace fs = std::filesystem;

namespace {

long PagesResidentes() {
  std::ifstream f("/proc/self/statm");
  long taille = 0, residentes = -1;
  f >> taille >> residentes;
  return residentes;
}

size_t FichiersOuverts() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

bool UnderSanitizer() { return gvxtest::UnderSanitizers(); }

}  // namespace

TEST(LongRun, ThousandRecordsKeepMemoryFlatAndCloseEveryFile) {
  std::string modele = (fs::temp_directory_path() / "gvx-long-XXXXXX").string();
  const fs::path dossier = ::mkdtemp(modele.data());
  const fs::path sortie = dossier / "out";
  fs::create_directory(sortie);
  gvx::SetDecimalSeparator('.');
  gvx::ReinitialiseEtat();
  // Twenty records of different lengths and rates, loaded in turn; the first
  // is the longest, so the first ten records touch every page a record needs.
  std::vector<std::string> chemins;
  for (int k = 0; k < 20; ++k) {
    const int fe = k % 2 ? 2048 : 1024, n = k == 0 ? 20000 : 1000 + 250 * k;
    std::string t = "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n1,2,19,8,5," + std::to_string(k) + "," +
                    std::to_string(k % 3 ? 5 : 120) + "\r\n0,0," + std::to_string(fe) + "," + std::to_string(n) +
                    "\r\n0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n";
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 4; ++c)
        t += std::to_string(std::lround(300 * std::sin(0.05 * (k + 1) * i + c))) + (c < 3 ? "," : "\r\n");
    chemins.push_back((dossier / ("r" + std::to_string(k) + ".gvx")).string());
    std::ofstream(chemins.back(), std::ios::binary) << t;
  }
  std::ofstream(dossier / "seq.txt") << "h\r\n1;0\r\n2;50\r\n3;120\r\n";

  gvx::SetOutputFolder(sortie.string());
  gvx::TextesPanneau panneau;
  std::vector<std::string> messages;
  gvx::RecordingCanvas canvas(732, 594);
  // What the window does with a command's result.
  const auto fait = [&](const gvx::CommandResult& r) {
    if (!r.message.empty()) messages.push_back(r.message);
    if (r.fillPanel) gvx::AfficheInfos(panneau);
    const gvx::ViewKind* vue = gvx::ViewToDraw(r);
    if (!vue) return;
    canvas.Clear();
    gvx::DessineVue(canvas, panneau, *vue);
  };
  gvx::Squencedetir1Click((dossier / "seq.txt").string());
  const size_t fichiers = FichiersOuverts();
  long apresDix = 0;
  // Under the sanitizers (no memory figure there) a shorter run checks the files.
  const int enregistrements = UnderSanitizer() ? 200 : 1000;
  for (int r = 0; r < enregistrements; ++r) {
    fait(gvx::ChargeEnregistrement(chemins[static_cast<size_t>(r % 20)]));
    fait(gvx::CourbeVitesseFrequenceMenuClick(panneau));
    fait(gvx::FFTClick(panneau));
    fait(gvx::PonderationClick(panneau));
    fait(gvx::FiltreClick(panneau));
    fait(gvx::AccelerationClick(panneau));
    fait(gvx::DeplacementClick(panneau));
    fait(gvx::SimulationdusignalClick(panneau));
    fait(gvx::Recalagezero1Click(panneau));
    fait(gvx::BtnRedessineClick(panneau));
    fait(gvx::BtnSignalBrutClick(panneau));
    if (r == 9) apresDix = PagesResidentes();
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(FichiersOuverts(), fichiers);
  const long croissance = (PagesResidentes() - apresDix) * ::sysconf(_SC_PAGESIZE);
  std::printf("resident memory growth after the first ten records: %ld bytes\n", croissance);
  // The sanitizers keep freed memory in quarantine: only the plain build measures.
  if (!UnderSanitizer()) {
    EXPECT_LE(croissance, 1 << 20);
  }
  gvx::SetOutputFolder("");
  gvx::ResetDecimalSeparator();
  fs::remove_all(dossier);
}
