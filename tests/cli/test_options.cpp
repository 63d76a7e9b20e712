// The options of every gvx command: each help names all that its command
// accepts, and decimal numbers are read alike by every option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/BadRecords.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSansAffichage = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

constexpr const char* kCommandes[] = {"info", "analyse", "check", "render", "report", "list", "open", "sitelaw", "simulate"};

// The options a help lists: the first word of each name at the head of its
// lines ("  -h, --help  this text", "  --tmin T, --tmax T  ...").
std::vector<std::string> OptionsListees(const std::string& aide) {
  std::vector<std::string> r;
  std::istringstream in(aide);
  for (std::string ligne; std::getline(in, ligne);) {
    if (ligne.rfind("  -", 0) != 0) continue;
    const std::string tete = ligne.substr(2, ligne.find("  ", 2) - 2);
    for (size_t debut = 0; debut < tete.size();) {
      const size_t fin = std::min(tete.find(", ", debut), tete.size());
      const std::string nom = tete.substr(debut, std::min(tete.find(' ', debut), fin) - debut);
      if (nom.size() > 1 && nom[0] == '-') r.push_back(nom);
      debut = fin + 2;
    }
  }
  return r;
}

class GvxOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("GVX_BIN");
    if (!b || !*b || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin_ = b;
    std::string modele = (fs::temp_directory_path() / "gvx-options-XXXXXX").string();
    dossier_ = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    if (!dossier_.empty()) fs::remove_all(dossier_, ec);
  }

  // gvx SUB ARGS... without a display (so `gvx open` never opens a window),
  // bounded in time.
  gvxtest::ProgramRun Lance(const std::string& env, const std::string& sub, const std::vector<std::string>& args) {
    return gvxtest::RunProgram(std::string(kSansAffichage) + " " + env + " timeout -s KILL 60 " +
                                   gvxtest::ShellQuote(bin_) + " " + sub,
                               args, dossier_);
  }

  std::string bin_;
  fs::path dossier_;
};

}  // namespace

// Each help is written from the table its command's parser reads: every
// option a help lists is taken, and a word that is no option is refused.
TEST_F(GvxOptions, EachCommandTakesEveryOptionItsHelpLists) {
  for (const char* commande : kCommandes) {
    SCOPED_TRACE(commande);
    const auto aide = Lance("LC_ALL=C", commande, {"--help"});
    if (aide.status == 2 && aide.err.find("not built") != std::string::npos) continue;
    ASSERT_EQ(aide.status, 0) << aide.err;
    const std::vector<std::string> options = OptionsListees(aide.out);
    EXPECT_GE(options.size(), 4u) << aide.out;  // at least --, -h, --help, --version
    for (const std::string& option : options) {
      SCOPED_TRACE(option);
      if (option == "--") continue;  // what follows would be a record
      const auto r = Lance("LC_ALL=C", commande, {option, "--zz-not-an-option"});
      EXPECT_EQ(r.err.find("unknown option '" + option + "'"), std::string::npos) << r.err;
    }
    const auto r = Lance("LC_ALL=C", commande, {"--zz-not-an-option"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option '--zz-not-an-option'"), std::string::npos) << r.err;
  }
}

// A decimal number takes a point under every locale, and the locale's own
// separator too: a comma under a French locale, by every option alike.
TEST_F(GvxOptions, DecimalNumbersAreReadAlikeByEveryOption) {
  const fs::path record = dossier_ / "tir.gvx";
  gvxtest::EcritOctets(record, gvxtest::Texte({}));
  const std::string png = (dossier_ / "t.png").string();
  auto render = [&](const char* tmin) {
    return std::vector<std::string>{record.string(), "--view", "raw", "--png", png, "--tmin", tmin};
  };
  auto distance = [&](const char* d) {
    return std::vector<std::string>{"--standard", "30cfr816.67-distance", "--distance", d, record.string()};
  };
  auto microphone = [&](const char* hz) {
    return std::vector<std::string>{"--standard", "30cfr816.67-airblast", "--microphone", hz, record.string()};
  };
  const struct {
    const char* env;
    const char* sub;
    std::vector<std::string> args;
    bool pris;
  } cas[] = {
      {"LC_ALL=C", "render", render("0.5"), true},
      {"LC_ALL=C", "render", render("0,5"), false},
      {"LC_ALL=fr_FR.UTF-8", "render", render("0.5"), true},
      {"LC_ALL=fr_FR.UTF-8", "render", render("0,5"), true},
      {"LC_ALL=C", "check", distance("91.44"), true},
      {"LC_ALL=C", "check", distance("91,44"), false},
      {"LC_ALL=fr_FR.UTF-8", "check", distance("91.44"), true},
      {"LC_ALL=fr_FR.UTF-8", "check", distance("91,44"), true},
      {"LC_ALL=de_DE.UTF-8", "check", microphone("0,1"), true},
      {"LC_ALL=en_GB.UTF-8", "check", microphone("0,1"), false},
  };
  for (const auto& c : cas) {
    std::string trace = std::string(c.env) + " " + c.sub;
    for (const auto& a : c.args) trace += " " + a;
    SCOPED_TRACE(trace);
    const auto r = Lance(c.env, c.sub, c.args);
    if (r.status == 2 && r.err.find("not built") != std::string::npos) continue;
    EXPECT_EQ(r.status != 2, c.pris) << r.err;
  }
}
