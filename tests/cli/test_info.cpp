/*
 * Runs the built gvx info command on records written into a fresh temporary folder, and checks its
 * text panel, JSON lines, error messages and exit status. The GvxInfo fixture finds the binary
 * from GVX_BIN or from the build layout, skips the test when the binary is absent, and creates the
 * folder in SetUp and removes it in TearDown. Lance runs the command through RunProgram with a
 * locale prefix, and Enregistrement writes a small synthetic record with known peaks. JSON values
 * are compared with what the library's own reader loads into the global Etat, and with the header
 * peaks of shared records. Other tests cover decimal separators, unwritable output, non-regular
 * files and control bytes in names and fields.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/Peaks.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace fs = std::filesystem;

namespace {

using gvxtest::Lignes;

// Exit status, standard output and standard error of one run.
struct Resultat {
  int statut = -1;
  std::string sortie, erreurs;
};

// Shell-quotes a word, so a path with spaces or control bytes stays one argument in the command
// string.
std::string Cite(const std::string& s) { return gvxtest::ShellQuote(s); }
std::string Lit(const fs::path& p) { return gvxtest::FileText(p); }

// Splitting on whitespace lets panel lines be compared without depending on the padding used for
// alignment.
std::vector<std::string> Mots(const std::string& ligne) {
  std::vector<std::string> r;
  std::istringstream in(ligne);
  for (std::string m; in >> m;) r.push_back(m);
  return r;
}

// CTest passes the paths in the environment; when a variable is missing, the
// usual build layout (build/tests/cli_tests beside build/cli/gvx) and the
// source tree are used instead.
fs::path Chemin(const char* variable, const fs::path& sinon) {
  // An empty variable counts as unset.
  const char* v = std::getenv(variable);
  return v && *v ? fs::path(v) : sinon;
}
fs::path Gvx() {
  std::error_code ec;
  // The test executable's own path gives the build folder, e.g. build/tests/cli_tests leads to
  // build/cli/gvx. If the link cannot be read, the result is an empty path, which SetUp turns into
  // a skip.
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  return Chemin("GVX_BIN", ec ? fs::path() : exe.parent_path().parent_path() / "cli" / "gvx");
}
// Three parent_path calls go from tests/cli/test_info.cpp up to the source root.
fs::path Exemples() { return Chemin("GVX_EXAMPLES", fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples"); }

class GvxInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto bin = Gvx();
    // The skip happens before the folder is made, so dossier_ stays empty and TearDown removes
    // nothing.
    if (bin.empty() || !fs::exists(bin)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin_ = bin.string();
    std::string modele = (fs::temp_directory_path() / "gvx-info-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why the buffer of modele is passed.
    dossier_ = ::mkdtemp(modele.data());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    if (!dossier_.empty()) fs::remove_all(dossier_, ec);
  }

  // Runs gvx with the arguments, under the given environment prefix.
  Resultat Lance(const std::vector<std::string>& args, const std::string& env = "LC_ALL=C") {
    // The prefix comes before the binary, so locale assignments (and in one test a timeout
    // wrapper) apply to gvx. The temporary folder is the working directory.
    const gvxtest::ProgramRun r = gvxtest::RunProgram(env + " " + Cite(bin_) + " info", args, dossier_);
    return Resultat{r.status, r.out, r.err};
  }

  // A record of 1000 samples at 1024 per second: acoustic peak 200 counts,
  // radial peak 1000 counts on a lone lobe of five samples.
  std::string Enregistrement(const std::string& nom, const std::string& sensibilite = "0.0625",
                             int appareil = 5) {
    // The third line holds the fields the panel shows as date 25/7/18 and hour 14 h 32 min, with
    // the equipment number last. The fourth line ends with the 1024 rate and the 1000 samples.
    // CRLF line ends are kept.
    std::string s = "\"uc\",\"\"\r\n\"\",\"" + nom + "\",\"\"\r\n7,25,18,14,32,12," + std::to_string(appareil) +
                    "\r\n0,0,1024,1000\r\n0,0,0,0\r\n0,0,0,0\r\n" + sensibilite + "\r\n";
    for (int i = 0; i < 1000; ++i) {
      const int a = i == 300 ? 200 : 0;
      // Sample 502 is the radial peak, and samples 500 to 504 form the lone lobe.
      const int r = i >= 500 && i < 505 ? (i == 502 ? 1000 : 400) : 0;
      s += std::to_string(a) + "," + std::to_string(r) + ",0,0\r\n";
    }
    const auto p = dossier_ / nom;
    // Binary mode keeps the CRLF line ends byte for byte.
    std::ofstream(p, std::ios::binary) << s;
    return p.string();
  }

  std::string bin_;
  fs::path dossier_;
};

}  // namespace

TEST_F(GvxInfo, TextBlockShowsThePanel) {
  const auto chemin = Enregistrement("T12.gvx");
  // The same record is shown under the C locale and a French one; sep is the decimal separator
  // expected in each.
  for (const auto& [env, sep] : {std::pair{"LC_ALL=C", "."}, std::pair{"LC_ALL=fr_FR.UTF-8", ","}}) {
    SCOPED_TRACE(env);
    const auto r = Lance({chemin}, env);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto l = Lignes(r.sortie);
    ASSERT_EQ(l.size(), 9u) << r.sortie;
    // Rewrites the points of an expected number into the locale's separator.
    const auto s = [&](const std::string& t) {
      std::string x = t;
      for (auto& c : x) if (c == '.') c = sep[0];
      return x;
    };
    EXPECT_EQ(l[0], chemin);
    EXPECT_EQ(Mots(l[1]), (std::vector<std::string>{"Date", "25/7/18"}));
    EXPECT_EQ(Mots(l[2]), (std::vector<std::string>{"Hour", "14", "h", "32", "min"}));
    // 200 counts give 20 × log10(200 / 0.00002) = 20 × 7 = 140 dB.
    EXPECT_EQ(Mots(l[3]), (std::vector<std::string>{"Acoustic", "140", "dB", "at", s("256.0"), "Hz"}));
    // 1000 counts × 0.254 × 0.0625 = 15.875, shown as 15.9 mm/s. The vector sum equals this
    // because the other channels are zero, and it comes at sample 502 / 1024 = 0.490 s.
    EXPECT_EQ(Mots(l[4]), (std::vector<std::string>{"Radial", s("15.9"), "mm/s", "at", s("85.3"), "Hz"}));
    EXPECT_EQ(Mots(l[5]), (std::vector<std::string>{"Transverse", s("0.0"), "mm/s", "at", s("0.5"), "Hz"}));
    EXPECT_EQ(Mots(l[6]), (std::vector<std::string>{"Verticale", s("0.0"), "mm/s", "at", s("0.5"), "Hz"}));
    EXPECT_EQ(Mots(l[7]), (std::vector<std::string>{"Vector", "sum", s("15.9"), "mm/s", "at", s("0.490"), "s"}));
    // The time span ends at 1000 / 1024 = 0.977 s.
    EXPECT_EQ(Mots(l[8]), (std::vector<std::string>{"Time", s("0.000"), "to", s("0.977"), "s"}));
    // The values are aligned in columns.
    // The four channel lines are aligned in columns.
    for (size_t k = 4; k < 7; ++k) EXPECT_EQ(l[k].rfind(" Hz"), l[3].rfind(" Hz")) << l[k];
  }
}

TEST_F(GvxInfo, JsonLinesMatchTheLoadedRecords) {
  const auto ex = Exemples();
  if (!fs::is_directory(ex)) GTEST_SKIP() << "no examples folder (GVX_EXAMPLES)";
  std::vector<std::string> chemins;
  for (const auto& e : fs::directory_iterator(ex))
    if (e.path().extension() == ".gvx") chemins.push_back(e.path().string());
  // Sorting fixes the order; output lines are matched index by index, so one line per record is
  // expected, in argument order.
  std::sort(chemins.begin(), chemins.end());
  ASSERT_GE(chemins.size(), 3u);
  // The synthetic record is appended last, so its known values can be checked after the loop.
  chemins.push_back(Enregistrement("T12.gvx"));
  std::vector<std::string> args = {"--json"};
  args.insert(args.end(), chemins.begin(), chemins.end());
  // The French locale checks that the JSON numbers still parse and compare equal.
  const auto r = Lance(args, "LC_ALL=fr_FR.UTF-8");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  const auto l = Lignes(r.sortie);
  ASSERT_EQ(l.size(), chemins.size());
  for (size_t k = 0; k < chemins.size(); ++k) {
    SCOPED_TRACE(chemins[k]);
    const auto j = nlohmann::json::parse(l[k]);
    // The reader fills the global Etat, so it is reset before each record and only that record's
    // values are compared.
    gvx::ReinitialiseEtat();
    gvx::Etat.CheminEnregistrement = chemins[k];
    gvx::LectureFichierSismique();
    using gvx::Etat;
    EXPECT_EQ(j.at("file"), chemins[k]);
    EXPECT_EQ(j.at("equipment_number"), Etat.NumeroAppareil);
    EXPECT_EQ(j.at("record_number"), Etat.NumeroEnregistrement);
    EXPECT_EQ(j.at("sampling_rate"), Etat.FrequenceEchantillonnage);
    EXPECT_EQ(j.at("samples"), Etat.NombreEchantillons);
    EXPECT_EQ(j.at("fft_size"), Etat.TailleFFT);
    // Both sides are the same double division, so exact equality holds.
    EXPECT_EQ(j.at("frequency_step").get<double>(),
              static_cast<double>(Etat.FrequenceEchantillonnage) / Etat.TailleFFT);
    EXPECT_EQ(j.at("velocity_factor").get<double>(), Etat.CoefVitesse);
    EXPECT_EQ(j.at("acoustic_factor").get<double>(), Etat.CoefAcoustique);
    const std::pair<const char*, const gvx::TableauSignalsismique*> voies[] = {
        {"acoustic", &Etat.VoieAcoustique}, {"radial", &Etat.VoieRadiale},
        {"transverse", &Etat.VoieTransverse}, {"vertical", &Etat.VoieVerticale}};
    for (const auto& [nom, voie] : voies) {
      const auto& c = j.at("channels").at(nom);
      EXPECT_EQ(c.at("peak_counts"), gvx::ValeurMax(*voie)) << nom;
      EXPECT_EQ(c.at("peak_frequency_tenths_hz"), gvx::FrequenceduMax(*voie)) << nom;
    }
  }
  const auto dernier = nlohmann::json::parse(l.back());
  EXPECT_EQ(dernier["channels"]["radial"]["peak_counts"], 1000);
  // 853 tenths of a hertz is the 85.3 Hz shown in the panel; 0.25 is 1024 divided by an FFT size
  // of 4096.
  EXPECT_EQ(dernier["channels"]["radial"]["peak_frequency_tenths_hz"], 853);
  EXPECT_EQ(dernier["frequency_step"], 0.25);
}

TEST_F(GvxInfo, UnreadableRecordIsNamedAndTheOthersStillShown) {
  const auto bon = Enregistrement("good.gvx");
  const auto absent = (dossier_ / "missing.gvx").string();
  auto trop = Enregistrement("toolong.gvx");
  {
    std::string s = Lit(trop);
    // 13 is the length of "0,0,1024,1000". The header now claims 40000 samples while only 1000
    // sample lines follow, and the error must quote 40000.
    s.replace(s.find("0,0,1024,1000"), 13, "0,0,1024,40000");
    std::ofstream(trop, std::ios::binary) << s;
  }
  const auto r = Lance({absent, bon, trop});
  // One bad record makes the status nonzero, but the good record is still the first line of
  // output.
  EXPECT_NE(r.statut, 0);
  EXPECT_NE(r.erreurs.find(absent), std::string::npos) << r.erreurs;
  EXPECT_NE(r.erreurs.find("No such file or directory"), std::string::npos) << r.erreurs;
  EXPECT_NE(r.erreurs.find(trop), std::string::npos) << r.erreurs;
  EXPECT_NE(r.erreurs.find("40000"), std::string::npos) << r.erreurs;
  EXPECT_EQ(Lignes(r.sortie).at(0), bon);
  EXPECT_EQ(r.sortie.find(absent), std::string::npos);
}

TEST_F(GvxInfo, HelpAndUsage) {
  auto r = Lance({"--help"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_NE(r.sortie.find("--json"), std::string::npos);
  // Without arguments the command is refused.
  EXPECT_NE(Lance({}).statut, 0);
  r = Lance({"--bogus", Enregistrement("a.gvx")});
  EXPECT_NE(r.statut, 0);
  EXPECT_NE(r.erreurs.find("--bogus"), std::string::npos);
}

// The real records: the peaks found in the samples are the recorder's own header peaks.
TEST_F(GvxInfo, RealRecordsAgreeWithTheirHeaders) {
  const char* shared = std::getenv("GVX_SHARED");
  // The shared records are optional; without them the test is skipped.
  if (!shared || !fs::exists(fs::path(shared) / "realdata" / "records")) GTEST_SKIP() << "no shared records";
  std::vector<std::string> args = {"--json"};
  for (const auto& e : fs::directory_iterator(fs::path(shared) / "realdata" / "records"))
    if (e.path().extension() == ".gvx") args.push_back(e.path().string());
  ASSERT_GT(args.size(), 1u);
  const auto r = Lance(args);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  for (const auto& ligne : Lignes(r.sortie)) {
    const auto j = nlohmann::json::parse(ligne);
    SCOPED_TRACE(j["file"].get<std::string>());
    gvx::EnTeteEnregistrement h;
    // This overload reads the header into h, so the peaks found in the samples can be compared
    // with the peaks the recorder wrote.
    gvx::LectureFichierSismique(j["file"].get<std::string>(), h);
    EXPECT_EQ(j["channels"]["acoustic"]["peak_counts"], h.PicAcoustique);
    EXPECT_EQ(j["channels"]["radial"]["peak_counts"], h.PicRadial);
    EXPECT_EQ(j["channels"]["vertical"]["peak_counts"], h.PicVertical);
    EXPECT_EQ(j["channels"]["transverse"]["peak_counts"], h.PicTransverse);
    EXPECT_EQ(j["velocity_factor"], 0.0625);
  }
}

// The recorder writes its sensitivity with a point: a French desktop shows the
// same velocity (with its own separator), and equipment 106 is named in mg.
TEST_F(GvxInfo, UnitsAndSensitivityWhateverTheDesktop) {
  const auto huitieme = Enregistrement("eighth.gvx", "0.125");
  // Equipment 106 is the record shown in mg.
  const auto g106 = Enregistrement("acc.gvx", "0.0625", 106);
  for (const auto& [env, sep] : {std::pair{"LC_ALL=C", "."}, std::pair{"LC_ALL=fr_FR.UTF-8", ","}}) {
    SCOPED_TRACE(env);
    const auto r = Lance({huitieme, g106}, env);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    const auto l = Lignes(r.sortie);
    ASSERT_EQ(l.size(), 18u) << r.sortie;  // no vector sum for accelerations
    // 1000 counts x 0.254 x 0.125 = 31.75 mm/s.
    EXPECT_EQ(Mots(l[4]), (std::vector<std::string>{"Radial", std::string("31") + sep + "8", "mm/s", "at",
                                                    std::string("85") + sep + "3", "Hz"}));
    // For equipment 106 the peak is the raw 1000 counts, printed as 1000.0 mg; its JSON peak below
    // is also 1000.0.
    EXPECT_EQ(Mots(l[10 + 4]), (std::vector<std::string>{"Radial", std::string("1000") + sep + "0", "mg", "at",
                                                        std::string("85") + sep + "3", "Hz"}));
    const auto j = Lance({"--json", huitieme, g106}, env);
    ASSERT_EQ(j.statut, 0) << j.erreurs;
    const auto jl = Lignes(j.sortie);
    ASSERT_EQ(jl.size(), 2u);
    const auto a = nlohmann::json::parse(jl[0]), b = nlohmann::json::parse(jl[1]);
    EXPECT_EQ(a["velocity_factor"], 0.125);
    EXPECT_EQ(a["date"], "25/7/18");
    EXPECT_EQ(a["hour"], "14 h 32 min");
    // The expected value is the same product of doubles, so it is compared exactly.
    EXPECT_EQ(a["channels"]["radial"]["peak"], 1000 * 0.254 * 0.125);
    EXPECT_EQ(a["channels"]["radial"]["unit"], "mm/s");
    EXPECT_EQ(a["channels"]["acoustic"]["unit"], "dB");
    EXPECT_EQ(a["channels"]["acoustic"]["peak"], 20.0 * std::log10(200 / 0.00002));
    EXPECT_EQ(b["channels"]["vertical"]["unit"], "mg");
    EXPECT_EQ(b["channels"]["radial"]["peak"], 1000.0);
  }
}

// Output that cannot be written is a failure, whatever the command decided.
TEST_F(GvxInfo, FullOutputFailsAndVersion) {
  const auto chemin = Enregistrement("T12.gvx");
  // Every write to /dev/full fails, so even --version and --help must exit with 1 and report the
  // failure.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::string& args : {std::string("info ") + Cite(chemin), std::string("info --json ") + Cite(chemin),
                                  std::string("analyse --vf ") + Cite(chemin), std::string("--version"),
                                  std::string("info --help")}) {
    SCOPED_TRACE(args);
    // system returns a wait status, which WIFEXITED and WEXITSTATUS decode.
    const int r = std::system((Cite(bin_) + " " + args + " >/dev/full 2>" + Cite((dossier_ / "err").string())).c_str());
    ASSERT_TRUE(WIFEXITED(r));
    EXPECT_EQ(WEXITSTATUS(r), 1);
    EXPECT_NE(Lit(dossier_ / "err").find("cannot write to standard output"), std::string::npos);
  }
  // Placed after "--", the word --version is read as a record name.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"--", "--version"}}) {
    const auto v = Lance(args);
    if (args[0] == "--version") {
      EXPECT_EQ(v.statut, 0);
      EXPECT_EQ(v.sortie.rfind("gvx ", 0), 0u) << v.sortie;
    } else {
      EXPECT_EQ(v.statut, 1);  // a record named --version, which does not exist
      EXPECT_NE(v.erreurs.find("--version"), std::string::npos);
    }
  }
}

// A FIFO or a device given as a record is refused at once, never waited on.
TEST_F(GvxInfo, OnlyRegularFilesAreRecords) {
  const std::string fifo = (dossier_ / "pipe.gvx").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto bon = Enregistrement("good.gvx");
  // The timeout ends the run if a read waits on the FIFO. /dev/null and the folder itself are also
  // given as records, and each must be named on standard error.
  const auto r = Lance({fifo, "/dev/null", dossier_.string(), bon}, "LC_ALL=C timeout 60");
  EXPECT_EQ(r.statut, 1);
  for (const std::string& nom : {fifo, std::string("/dev/null"), dossier_.string()})
    EXPECT_NE(r.erreurs.find(nom), std::string::npos) << r.erreurs;
  // Nine lines: one full panel, as in the text test.
  EXPECT_EQ(Lignes(r.sortie).size(), 9u);  // the good record is still shown
}

// A crafted date field or a binary file never reaches the terminal raw.
TEST_F(GvxInfo, TextFromTheRecordIsShownHarmless) {
  // The date line carries an ESC sequence and a byte that is not valid UTF-8; the record has two
  // sample lines.
  std::string s = "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n\x1b[2J7,25\xff,18,14,32,12,5\r\n0,0,1024,2\r\n0,0,0,0\r\n0,0,0,0\r\n"
                  "0.0625\r\n1,2,3,4\r\n5,6,7,8\r\n";
  // The file name itself holds ESC and BEL bytes.
  const auto chemin = dossier_ / "crafted\x1b]0;x\x07.gvx";
  std::ofstream(chemin, std::ios::binary) << s;
  const auto r = Lance({chemin.string()});
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.sortie.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.sortie.find('\x07'), std::string::npos);
  // The invalid byte becomes U+FFFD and the ESC is written as the text \x1B, inside the date shown
  // as day/month/year.
  EXPECT_NE(r.sortie.find("25\xef\xbf\xbd/\\x1B[2J7/18"), std::string::npos) << r.sortie;
  const auto j = Lance({"--json", chemin.string()});
  ASSERT_EQ(j.statut, 0);
  // Parsing succeeds only if the line is valid JSON, and the file field must give back the raw
  // name.
  const auto objet = nlohmann::json::parse(Lignes(j.sortie).at(0));  // valid UTF-8 JSON
  EXPECT_EQ(objet["file"], chemin.string());
  // Missing records are named harmlessly on standard error too.
  const auto e = Lance({(dossier_ / "gone\x1b[31m.gvx").string()});
  EXPECT_EQ(e.statut, 1);
  EXPECT_EQ(e.erreurs.find('\x1b'), std::string::npos);
  // On standard error the name's ESC is also written as the text \x1B.
  EXPECT_NE(e.erreurs.find("gone\\x1B[31m.gvx"), std::string::npos) << e.erreurs;
}
