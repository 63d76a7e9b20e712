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
#include "support/LoadedRecord.h"

namespace gvx::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string modele = (fs::temp_directory_path() / "gvx-analyses-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    chemin_ = modele;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(chemin_, ec);
  }
  const fs::path& chemin() const { return chemin_; }
  std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

 private:
  fs::path chemin_;
};

inline std::string ReadFile(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& chemin, const std::string& texte) {
  std::ofstream f(chemin, std::ios::binary);
  f << texte;
}

// Files written while this lives cannot grow past `octets` bytes: writes fail
// with EFBIG, even for root (a read-only folder does not stop root).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t octets) {
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &avant_);
    rlimit r = avant_;
    r.rlim_cur = octets;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &avant_); }

 private:
  rlimit avant_{};
};

// Names of the entries of a folder, sorted.
inline std::vector<std::string> FolderEntries(const fs::path& dossier) {
  std::vector<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Lines of a text that must end every line with CR LF; a bare LF fails the test.
inline std::vector<std::string> CrlfLines(const std::string& texte) {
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

using gvxtest::RecordShape;

// Writes a record file in the seven-header-line layout, CR LF.
inline void WriteRecord(const std::string& chemin, const RecordShape& r) {
  WriteFile(chemin, gvxtest::RecordText(chemin, r));
}

// Fills the analysis state as a load would, without a file.
inline void FillState(const RecordShape& r, const std::string& nom = "") { gvxtest::LoadRecord(r, nom); }

// The panel the commands read, and what their results asked of the window.
struct FakeWindow {
  FakeWindow() = default;
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;
  TextesPanneau panneau;
  std::vector<std::string> messages;
  std::vector<int32_t> vues;  // view kinds asked to be drawn, in order
  int infos = 0;
  // Notes a command's result as the window would act on it.
  CommandResult operator()(const CommandResult& r) {
    if (!r.message.empty()) messages.push_back(r.message);
    if (r.fillPanel) ++infos;
    if (r.view != VueAucune) vues.push_back(r.view);
    return r;
  }
};

// Resets what the analyses tests change outside the state.
class AnalysesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiseEtat();
    SetOutputFolder("");
    SetDecimalSeparator('.');
  }
  void TearDown() override {
    SetOutputFolder("");
    ResetDecimalSeparator();
  }
};

}  // namespace gvx::testing
