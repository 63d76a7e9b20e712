// --lenient: a record gvx refuses for header fields that fall back to their
// defaults, a replaced sampling rate or missing samples is read as the window
// reads it, with one line on standard error naming the fields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BadRecords.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using gvxtest::CasIncorrect;

namespace {

class GvxLenient : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("GVX_BIN");
    if (!b || !*b || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin_ = b;
    std::string modele = (fs::temp_directory_path() / "gvx-lenient-XXXXXX").string();
    racine_ = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    if (!racine_.empty()) fs::remove_all(racine_, ec);
  }

  gvxtest::ProgramRun Lance(const std::string& sub, const std::vector<std::string>& args) {
    return gvxtest::RunProgram("LC_ALL=C QT_QPA_PLATFORM=offscreen timeout -s KILL 60 " + gvxtest::ShellQuote(bin_) +
                                   " " + sub,
                               args, racine_);
  }

  std::string bin_;
  fs::path racine_;
};

size_t NombreDeLignes(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

// Each file gvx refuses for its fallbacks, through every command that reads
// records: status 0 and one line naming the file and the fields with
// --lenient; what the window refuses too stays refused.
TEST_F(GvxLenient, ReadsWhatTheWindowLoadsAndNamesTheFields) {
  for (const CasIncorrect& c : gvxtest::CasIncorrects()) {
    if (c.statut == 0 || c.permissions) continue;
    SCOPED_TRACE(c.nom);
    const fs::path dossier = racine_ / c.nom, sortie = racine_ / (std::string(c.nom) + ".out");
    fs::create_directory(dossier);
    fs::create_directory(sortie);
    const std::string nom = std::string(c.nom) + ".gvx";
    const std::string chemin = (dossier / nom).string();
    c.cree(chemin);
    const bool lu = c.fenetre == gvxtest::Fenetre::Charge && c.tolere;
    const struct {
      const char* sub;
      std::vector<std::string> args;
    } commandes[] = {
        {"info", {"--lenient", chemin}},
        {"analyse", {"--lenient", "--all", "--vf", "--out", sortie.string(), chemin}},
        {"render", {"--lenient", chemin, "--view", "raw", "--png", (sortie / "r.png").string()}},
        {"report", {"--lenient", chemin, "--view", "raw", "--pdf", (sortie / "r.pdf").string(), "--dpi", "72"}},
    };
    for (const auto& k : commandes) {
      SCOPED_TRACE(k.sub);
      const auto r = Lance(k.sub, k.args);
      if (r.status == 2 && r.err.find("not built") != std::string::npos) continue;
        if (!lu) {
        EXPECT_EQ(r.status, 1) << r.err;
        continue;
      }
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(NombreDeLignes(r.err), 1u) << r.err;
      EXPECT_NE(r.err.find(nom + "\": header fields"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("(read with default values and zeros: --lenient)\n"), std::string::npos) << r.err;
      for (const auto& m : c.cause) EXPECT_NE(r.err.find(m), std::string::npos) << "'" << m << "' not in: " << r.err;
    }
    if (lu) {
      EXPECT_TRUE(fs::exists(sortie / (std::string(c.nom) + "pondere.gvx")));
    }
  }
}

// A stated rate below 1024 is a fallback like the others: info and check
// refuse it alike; with --lenient check gives the verdict of the same samples
// at 1024 per second, the rate the window uses.
TEST_F(GvxLenient, ReplacedSamplingRateIsRefusedAlikeAndCheckedAtTheWindowsRate) {
  gvxtest::Modele m;
  m.echantillonnage = "0,0,500,2048";
  const std::string lent = (racine_ / "lent.gvx").string(), vif = (racine_ / "vif.gvx").string();
  gvxtest::EcritOctets(lent, gvxtest::Texte(m));
  m.echantillonnage = "0,0,1024,2048";
  gvxtest::EcritOctets(vif, gvxtest::Texte(m));
  const std::vector<std::string> regle = {"--standard", "din4150-3-line3", "--json"};
  for (const auto& [sub, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"info", {lent}}, {"check", {"--standard", "din4150-3-line3", lent}}}) {
    SCOPED_TRACE(sub);
    const auto r = Lance(sub, args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 4 (sampling rate): 500 stated, read as 1024"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--lenient"), std::string::npos) << r.err;
  }
  auto avec = [&](const std::string& f) {
    auto a = regle;
    a.insert(a.end(), {"--lenient", f});
    return a;
  };
  const auto r = Lance("check", avec(lent)), attendu = Lance("check", avec(vif));
  EXPECT_EQ(r.status, attendu.status) << r.err;
  EXPECT_EQ(NombreDeLignes(r.err), 1u) << r.err;
  EXPECT_EQ(attendu.err, "");
  auto j = nlohmann::json::parse(r.out), k = nlohmann::json::parse(attendu.out);
  j.erase("file");
  k.erase("file");
  EXPECT_EQ(j, k);
}

// One sample line that does not convert, at the record's peak: refused by
// default, naming the line; read as the window reads it with --lenient, one
// line on standard error naming it, and the peak is then the next largest.
TEST_F(GvxLenient, ABadLineAtThePeakIsNamedNotHidden) {
  auto record = [](const char* pic) {
    gvxtest::Modele m;
    for (int i = 0; i < 2048; ++i) m.echantillons.push_back(i == 1000 ? pic : "0,300,-200,100");
    return gvxtest::Texte(m);
  };
  const std::string sain = (racine_ / "sound.gvx").string(), abime = (racine_ / "bad.gvx").string();
  gvxtest::EcritOctets(sain, record("0,1000,-200,100"));
  gvxtest::EcritOctets(abime, record("0;1000;-200;100"));
  const std::string cause = "line 1008 (samples): 1 sample line does not convert: '0;1000;-200;100'";
  auto radial = [](const std::string& json) { return nlohmann::json::parse(json)["channels"]["radial"]["peak"]; };

  const auto r = Lance("info", {"--json", sain});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(radial(r.out), 1000 * 0.254 * 0.0625);
  for (const auto& [sub, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"info", {"--json", abime}}, {"check", {"--standard", "din4150-3-line3", abime}}}) {
    SCOPED_TRACE(sub);
    const auto refus = Lance(sub, args);
    EXPECT_EQ(refus.status, 1);
    EXPECT_EQ(refus.out, "");
    EXPECT_NE(refus.err.find(cause), std::string::npos) << refus.err;
    EXPECT_NE(refus.err.find("--lenient reads it so"), std::string::npos) << refus.err;
  }
  const auto lu = Lance("info", {"--json", "--lenient", abime});
  EXPECT_EQ(lu.status, 0) << lu.err;
  EXPECT_EQ(NombreDeLignes(lu.err), 1u) << lu.err;
  EXPECT_NE(lu.err.find(cause), std::string::npos) << lu.err;
  EXPECT_EQ(radial(lu.out), 300 * 0.254 * 0.0625);
}
