// Helpers shared by the analyses tests: temporary folders, small records
// written by the test itself, file reading, and a command context that logs.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvx::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (fs::temp_directory_path() / "gvx-analyses-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    chemin_ = modele;
  }
  ~DossierTemporaire() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  const fs::path& chemin() const { return chemin_; }
  std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

 private:
  fs::path chemin_;
};

inline std::string LitFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void EcritFichier(const std::string& chemin, const std::string& texte) {
  std::ofstream f(chemin, std::ios::binary);
  f << texte;
}

// Files written while this lives cannot grow past `octets` bytes: writes fail
// with EFBIG, even for root (a read-only folder does not stop root).
class LimiteTailleFichier {
 public:
  explicit LimiteTailleFichier(rlim_t octets) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &avant_);
    rlimit r = avant_;
    r.rlim_cur = octets;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~LimiteTailleFichier() { ::setrlimit(RLIMIT_FSIZE, &avant_); }

 private:
  rlimit avant_{};
};

// Names of the entries of a folder, sorted.
inline std::vector<std::string> Contenu(const fs::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Lines of a text that must end every line with CR LF; a bare LF fails the test.
inline std::vector<std::string> LignesCRLF(const std::string& texte) {
  std::vector<std::string> lignes;
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t lf = texte.find('\n', debut);
    if (lf == std::string::npos) {
      ADD_FAILURE() << "last line has no end";
      lignes.push_back(texte.substr(debut));
      break;
    }
    EXPECT_TRUE(lf > debut && texte[lf - 1] == '\r') << "line " << lignes.size() + 1 << " not ended by CR LF";
    const size_t fin = (lf > debut && texte[lf - 1] == '\r') ? lf - 1 : lf;
    lignes.push_back(texte.substr(debut, fin - debut));
    debut = lf + 1;
  }
  return lignes;
}

// Sample generator: (channel 0..3 in file order acoustic, radial, vertical,
// transverse; sample index) -> counts.
using Generateur = std::function<int32_t(int, int32_t)>;

struct RecordShape {
  int32_t fs = 1024;
  int32_t n = 4096;
  int32_t appareil = 5;
  std::string sensibilite = "0.0625";
  Generateur voie = [](int, int32_t) { return 0; };
};

// Writes a record file in the seven-header-line layout, CR LF.
inline void EcritEnregistrement(const std::string& chemin, const RecordShape& r) {
  std::string t = "\"uc\",\"\"\r\n\"\",\"" + chemin + "\",\"\"\r\n";
  t += "12,3,18,10,30,7," + std::to_string(r.appareil) + "\r\n";
  t += "0,0," + std::to_string(r.fs) + "," + std::to_string(r.n) + "\r\n";
  t += "0,0,0,0\r\n0,0,0,0\r\n" + r.sensibilite + "\r\n";
  for (int32_t i = 0; i < r.n; ++i) {
    for (int c = 0; c < 4; ++c) {
      if (c) t += ',';
      t += std::to_string(r.voie(c, i));
    }
    t += "\r\n";
  }
  EcritFichier(chemin, t);
}

// Fills the analysis state as a load would, without a file.
inline void EtatSynthetique(const RecordShape& r, const std::string& nom = "") {
  ReinitialiseEtat();
  Etat.SignalCharge = true;
  Etat.TypeAffichage = VueSignalBrut;
  Etat.NomEnregistrement = nom;
  Etat.CheminEnregistrement = nom + ".gvx";
  Etat.LigneEnTete = "12,3,18,10,30,7," + std::to_string(r.appareil);
  Etat.LigneEchantillonnage = "0,0," + std::to_string(r.fs) + "," + std::to_string(r.n);
  Etat.Sensibilite = r.sensibilite;
  Etat.NumeroEnregistrement = 7;
  Etat.NumeroAppareil = r.appareil;
  Etat.FrequenceEchantillonnage = r.fs;
  Etat.NombreEchantillons = r.n;
  Etat.TailleFFT = ChoixTailleFFT(r.n);
  Etat.PasFrequence = static_cast<double>(r.fs) / Etat.TailleFFT;
  Etat.CoefVitesse = CoefVitesseDepuisSensibilite(r.sensibilite, r.appareil);
  Etat.CoefAcoustique = CoefAcoustiqueDepuisAppareil(r.appareil);
  TableauSignalsismique* voies[4] = {&Etat.VoieAcoustique, &Etat.VoieRadiale, &Etat.VoieVerticale,
                                     &Etat.VoieTransverse};
  for (int c = 0; c < 4; ++c)
    for (int32_t i = 0; i < r.n; ++i) (*voies[c])[static_cast<size_t>(i)] = r.voie(c, i);
}

// A command context that records what the commands ask of the window.
struct Fenetre {
  Fenetre() = default;
  Fenetre(const Fenetre&) = delete;
  Fenetre& operator=(const Fenetre&) = delete;
  TextesPanneau panneau;
  std::vector<std::string> messages;
  std::vector<int32_t> vues;  // view kinds drawn, in order
  int infos = 0;
  ContexteCommande ctx{panneau, [this](const std::string& m) { messages.push_back(m); },
                       [this] { ++infos; }, [this](int32_t k) { vues.push_back(k); }};
};

// Resets what the analyses tests change outside the state.
class AnalysesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    DefinitRepertoireSortie("");
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    DefinitRepertoireSortie("");
    ResetDecimalSeparator();
  }
};

}  // namespace gvx::testing
