/*
 * Runs the gvx analyse command as a child process on generated records in a fresh temporary
 * folder, then checks its exit status, its messages and the files it writes. Several tests also do
 * the same work in this process through the command functions and compare the files byte for byte,
 * which holds the command line to what the windows write. Enregistrement writes the records as CR
 * LF text: a header, the sampling line, then four channels of sines. The fixture finds the binary
 * two levels above the test executable or through GVX_BIN, and skips the test when it is absent.
 * It resets the shared analysis state, output folder and decimal separator before and after each
 * test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "support/RunProgram.h"
#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"

namespace fs = std::filesystem;

namespace {

// statut stays -1 until a run fills it; out and err hold the child's standard output and standard
// error.
struct Output {
  int statut = -1;
  std::string out, err;
};

using gvxtest::ShellQuote;
std::string Contenu(const fs::path& p) { return gvxtest::FileText(p); }

void Ecrit(const fs::path& p, const std::string& texte) {
  std::ofstream f(p, std::ios::binary);
  f << texte;
}

std::vector<std::string> NomsTries(const fs::path& dossier) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(dossier)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Skips numero - 1 CR LF pairs to find where the wanted line starts, then cuts up to the next
// pair. For example, numero 2 of "a\r\nb\r\nc" starts at offset 3 and gives "b".
std::string Ligne(const std::string& texte, int numero) {  // 1-based, CR LF lines
  size_t debut = 0;
  for (int i = 1; i < numero; ++i) debut = texte.find("\r\n", debut) + 2;
  return texte.substr(debut, texte.find("\r\n", debut) - debut);
}

fs::path Variable(const char* nom, const fs::path& sinon) {
  const char* v = std::getenv(nom);
  // A variable that is unset or empty falls back to sinon.
  return v && *v ? fs::path(v) : sinon;
}

// A record with a few exact-bin sines on the velocity channels.
void Enregistrement(const fs::path& chemin, int32_t fs, int32_t n, int32_t appareil = 5, int32_t offset = 0) {
  // The third line ends with appareil. The fourth line carries fs and n, which is the sampling
  // line the tests below look for.
  std::string t = "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n4,5,18,9,15,12," + std::to_string(appareil) + "\r\n0,0," +
                  std::to_string(fs) + "," + std::to_string(n) + "\r\n0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n";
  for (int32_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / fs;
    for (int c = 0; c < 4; ++c) {
      // Channel c gets a sine at 6 + 5c Hz (6, 11, 16 and 21 Hz) plus a 52 Hz sine shifted by c
      // radians. offset * c adds a constant per channel, so channel 0 is never shifted.
      const double v = 300 * std::sin(2 * M_PI * (6 + 5 * c) * x) + 90 * std::sin(2 * M_PI * 52 * x + c);
      // Values are rounded to whole counts, and the fourth channel ends the row with CR LF.
      t += std::to_string(static_cast<int>(std::lround(v)) + offset * c) + (c < 3 ? "," : "\r\n");
    }
  }
  Ecrit(chemin, t);
}

class GvxAnalyse : public ::testing::Test {
 protected:
  fs::path dossier;
  std::string bin;

  void SetUp() override {
    std::error_code ec;
    // With no GVX_BIN set, the binary is looked for in cli/gvx, two folder levels above the
    // running test executable.
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path b = Variable("GVX_BIN", ec ? fs::path() : exe.parent_path().parent_path() / "cli" / "gvx");
    if (b.empty() || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin = b.string();
    // mkdtemp fills in the XXXXXX in place, so the template must be a writable buffer. Each test
    // gets a folder of its own.
    std::string modele = (fs::temp_directory_path() / "gvx-analyse-XXXXXX").string();
    dossier = ::mkdtemp(modele.data());
    // The analysis state is shared by the whole process, so it is reset before each test so that
    // no earlier record carries over.
    gvx::ReinitialiseEtat();
    gvx::SetOutputFolder("");
    gvx::SetDecimalSeparator('.');
  }
  void TearDown() override {
    std::error_code ec;
    // Removal errors go into ec instead of being thrown, so teardown never fails a test.
    if (!dossier.empty()) fs::remove_all(dossier, ec);
    gvx::SetOutputFolder("");
    gvx::ResetDecimalSeparator();
  }

  // Runs gvx analyse with the arguments (quoted) in `cwd`, LC_ALL=`locale`.
  Output Lance(const std::vector<std::string>& args, const std::string& locale = "C",
               const fs::path& cwd = {}) {
    // The child runs in cwd (the test folder by default) under the given LC_ALL, so tests can
    // check output that depends on the locale.
    const std::string cmd = "cd " + ShellQuote((cwd.empty() ? dossier : cwd).string()) + " && LC_ALL=" +
                            ShellQuote(locale) + " " + ShellQuote(bin) + " analyse";
    const gvxtest::ProgramRun r = gvxtest::RunProgram(cmd, args, dossier);
    return Output{r.status, r.out, r.err};
  }

  // The same work in this process, through the command layer.
  static void EnProcessus(const std::string& record, const fs::path& sortie,
                          const std::vector<gvx::CommandResult (*)(gvx::TextesPanneau&)>& commandes,
                          const std::string& sequence = "") {
    // The output folder is shared state: it is set only while these commands run and cleared
    // afterwards.
    gvx::TextesPanneau p;
    gvx::SetOutputFolder(sortie.string());
    // A firing sequence is loaded only when one is given, and it is loaded before the record.
    if (!sequence.empty()) gvx::Squencedetir1Click(sequence);
    EXPECT_EQ(gvx::ChargeEnregistrement(record).message, "");
    // Each command must succeed, which means it returns an empty message.
    for (auto c : commandes) EXPECT_EQ(c(p).message, "");
    gvx::SetOutputFolder("");
  }
};

TEST_F(GvxAnalyse, HelpAndBadUsage) {
  const Output h = Lance({"--help"});
  EXPECT_EQ(h.statut, 0);
  EXPECT_NE(h.out.find("usage: gvx analyse"), std::string::npos);
  struct Cas {
    std::vector<std::string> args;
    std::string mot;
  };
  // Each bad use must exit with status 2 and name the faulty word: no record, an unknown option,
  // --filter with one bound, --out with no folder or with a missing one, and --simulate with no
  // sequence.
  for (const Cas& c : {Cas{{}, "no record"}, Cas{{"--bogus", "r.gvx"}, "--bogus"}, Cas{{"r.gvx", "--filter", "1"}, "--filter"},
                       Cas{{"r.gvx", "--out"}, "--out"}, Cas{{"r.gvx", "--out", "missing"}, "missing"},
                       Cas{{"r.gvx", "--simulate"}, "--simulate"}}) {
    const Output s = Lance(c.args);
    EXPECT_EQ(s.statut, 2) << c.mot;
    EXPECT_NE(s.err.find(c.mot), std::string::npos) << s.err;
  }
  // No bad use may leave a file behind.
  EXPECT_EQ(NomsTries(dossier), std::vector<std::string>{});
}

// --all --simulate writes the six files the windows write, byte for byte.
TEST_F(GvxAnalyse, AllMatchesTheCommandLayer) {
  Enregistrement(dossier / "tir12.gvx", 1024, 5000);
  Ecrit(dossier / "seq.txt", "Hole;Time\r\n1;0\r\n2;26\r\n3;51\r\n");
  fs::create_directory(dossier / "cli");
  fs::create_directory(dossier / "lib");
  const Output s = Lance({"--all", "--simulate", "seq.txt", "tir12.gvx", "--out", "cli"});
  ASSERT_EQ(s.statut, 0) << s.err;
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err, "");
  // Each expected name is the record's stem tir12 followed by one suffix per command.
  const std::vector<std::string> attendus = {"tir12FFT.csv",          "tir12acceleration.gvx", "tir12deplacement.gvx",
                                             "tir12filtre130Hz.gvx", "tir12pondere.gvx",      "tir12simule.gvx"};
  ASSERT_EQ(NomsTries(dossier / "cli"), attendus);
  // The same six commands run in this process and write into lib, for a byte-by-byte comparison.
  EnProcessus((dossier / "tir12.gvx").string(), dossier / "lib",
              {gvx::FFTClick, gvx::PonderationClick, gvx::FiltreClick, gvx::DeplacementClick, gvx::AccelerationClick,
               gvx::SimulationdusignalClick},
              (dossier / "seq.txt").string());
  for (const auto& f : attendus) {
    std::string a = Contenu(dossier / "cli" / f), b = Contenu(dossier / "lib" / f);
    if (f.ends_with(".gvx")) {
      // Line 2 names the written file: the full path, in its own folder.
      EXPECT_EQ(Ligne(a, 2), "\"\",\"" + (dossier / "cli" / f).string() + "\",\"\"");
      // Drops the second line by keeping the first line plus everything from the CR LF that ends
      // the second. The two runs write into different folders, so that line is the only one that
      // may differ.
      const auto sansLigne2 = [](const std::string& t) {
        const size_t l2 = t.find("\r\n") + 2;
        return t.substr(0, l2) + t.substr(t.find("\r\n", l2));
      };
      a = sansLigne2(a);
      b = sansLigne2(b);
    }
    EXPECT_TRUE(a == b) << f;
  }
}

TEST_F(GvxAnalyse, CommandsRunInTheOrderGiven) {
  // An offset of 400 shifts the channels by 0, 400, 800 and 1200 counts, so zeroing has something
  // to change.
  Enregistrement(dossier / "r.gvx", 1024, 4096, 5, 400);
  fs::create_directory(dossier / "a");
  fs::create_directory(dossier / "b");
  fs::create_directory(dossier / "lib");
  ASSERT_EQ(Lance({"--displacement", "--zero", "r.gvx", "--out", "a"}).statut, 0);
  ASSERT_EQ(Lance({"--zero", "--displacement", "r.gvx", "--out", "b"}).statut, 0);
  const std::string avant = Contenu(dossier / "a" / "rdeplacement.gvx");
  const std::string apres = Contenu(dossier / "b" / "rdeplacement.gvx");
  // The comparison starts at the sampling line, so the header does not count. Only the order of
  // --zero and --displacement differs between the two runs, and it must change the data.
  EXPECT_NE(avant.substr(avant.find("\r\n0,0,1024")), apres.substr(apres.find("\r\n0,0,1024")));
  EnProcessus((dossier / "r.gvx").string(), dossier / "lib", {gvx::Recalagezero1Click, gvx::DeplacementClick});
  // The run with --zero first must match, in this process, a zero followed by a displacement, both
  // on the fifth line and on a data line further down.
  EXPECT_EQ(Ligne(apres, 5), Ligne(Contenu(dossier / "lib" / "rdeplacement.gvx"), 5));
  EXPECT_EQ(Ligne(apres, 100), Ligne(Contenu(dossier / "lib" / "rdeplacement.gvx"), 100));
}

TEST_F(GvxAnalyse, FilterBandFromTheOptions) {
  Enregistrement(dossier / "r.gvx", 1024, 4096);
  // File names keep the bounds as typed: " 2" and "40" give "rfiltre 240Hz.gvx", while 5 and 10
  // give "rfiltre510Hz.gvx".
  const Output s = Lance({"r.gvx", "--filter", " 2", "40", "--filter", "5", "10"});
  ASSERT_EQ(s.statut, 0) << s.err;
  EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"r.gvx", "rfiltre 240Hz.gvx", "rfiltre510Hz.gvx"}));
}

// A failing command is reported; the rest of that record is skipped and the
// other records are still analysed; the status is 1.
TEST_F(GvxAnalyse, FailuresAreReportedAndTheOtherRecordsDone) {
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  Enregistrement(dossier / "c.gvx", 2048, 3000);
  // A folder with the name of c's weighted export makes that write fail. The records a, missing
  // and c are still tried in turn.
  fs::create_directory(dossier / "cpondere.gvx");  // its export cannot replace a folder
  const Output s = Lance({"--weighting", "--displacement", "a.gvx", "missing.gvx", "c.gvx"});
  EXPECT_EQ(s.statut, 1);
  EXPECT_NE(s.err.find("missing.gvx"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("cpondere.gvx"), std::string::npos) << s.err;
  // There must be exactly two error lines: one for the missing record and one for the failed
  // export.
  EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 2) << s.err;
  // c has no displacement file, because its failure skips the rest of that record. a gets both of
  // its files.
  EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"a.gvx", "adeplacement.gvx", "apondere.gvx", "c.gvx",
                                                     "cpondere.gvx"}));
}

// Bad options are refused before any record is analysed or any file written.
TEST_F(GvxAnalyse, OptionsAreCheckedBeforeAnythingIsWritten) {
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  fs::create_directory(dossier / "b");
  Enregistrement(dossier / "b" / "a.gvx", 1024, 4096);
  // a.gvx and a.GVX differ only in case, so the files derived from them would have the same names.
  Enregistrement(dossier / "b" / "a.GVX", 1024, 4096);
  const struct {
    std::vector<std::string> args;
    const char* cause;
  } cas[] = {
      {{"--weighting", "--filter", "1.5", "30", "a.gvx"}, "'1.5'"},
      {{"--weighting", "--filter", "1", "abc", "a.gvx"}, "'abc'"},
      {{"--spectrum", "a.gvx", "--bogus"}, "--bogus"},
      // Two records of one name into one folder: the second would replace the first's files.
      {{"--spectrum", "--out", "b", "a.gvx", "b/a.gvx"}, "same names"},
      {{"--weighting", "b/a.gvx", "b/a.GVX"}, "same names"},
  };
  // Each refusal must exit with status 2, name its cause, and leave both folders exactly as they
  // were.
  for (const auto& c : cas) {
    const Output s = Lance(c.args);
    EXPECT_EQ(s.statut, 2) << c.cause;
    EXPECT_NE(s.err.find(c.cause), std::string::npos) << s.err;
    EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"a.gvx", "b"}));
    EXPECT_EQ(NomsTries(dossier / "b"), (std::vector<std::string>{"a.GVX", "a.gvx"}));
  }
  // The same record twice, or records that write nothing, are fine.
  EXPECT_EQ(Lance({"--spectrum", "a.gvx", "./a.gvx"}).statut, 0);
  // --vf writes only to standard output, so two records with the same name going to one folder
  // clash with nothing.
  EXPECT_EQ(Lance({"--vf", "--out", "b", "a.gvx", "b/a.gvx"}).statut, 0);
  // "--" ends the options.
  Enregistrement(dossier / "-x.gvx", 1024, 4096);
  // After "--", a name that starts with '-' is read as a record, not as an option.
  EXPECT_EQ(Lance({"--spectrum", "--", "-x.gvx"}).statut, 0);
  EXPECT_TRUE(fs::exists(dossier / "-xFFT.csv"));
}

TEST_F(GvxAnalyse, FailingSequenceStopsBeforeAnyRecord) {
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  // The second data row has 'x' as its time, which must stop the run.
  Ecrit(dossier / "seq.txt", "h\n1;0\n2;x\n");
  const Output s = Lance({"--spectrum", "--simulate", "seq.txt", "a.gvx"});
  EXPECT_EQ(s.statut, 1);
  EXPECT_NE(s.err.find("'x'"), std::string::npos) << s.err;
  // The sequence is read before any record, so no output file exists.
  EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"a.gvx", "seq.txt"}));
}

// A number of the half-period tables as --vf writes it: 15 significant digits.
std::string Court(double v) {
  char t[32];
  // to_chars does not depend on the locale. In general form with precision 15 it gives at most 15
  // significant digits and drops trailing zeros.
  return std::string(t, std::to_chars(t, t + sizeof t, v, std::chars_format::general, 15).ptr);
}

// One CSV whose rows name their record, so that rows after a failing record
// cannot be taken for its.
TEST_F(GvxAnalyse, VelocityFrequencyTablesAsCsv) {
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  Enregistrement(dossier / "b,1.gvx", 2048, 3000);
  // The French locale shows that the CSV keeps '.' as its decimal point and ',' as its separator
  // whatever the locale is.
  const Output s = Lance({"--vf", "a.gvx", "missing.gvx", "b,1.gvx"}, "fr_FR.UTF-8");
  EXPECT_EQ(s.statut, 1);
  EXPECT_NE(s.err.find("missing.gvx"), std::string::npos) << s.err;
  std::string attendu = "file,channel,frequency_hz,velocity_mm_s\n";
  size_t lignes = 0;
  for (const char* nom : {"a.gvx", "b,1.gvx"}) {
    gvx::TextesPanneau p;
    gvx::ChargeEnregistrement((dossier / nom).string());
    gvx::CourbeVitesseFrequenceMenuClick(p);
    // A name that contains a comma is quoted in its CSV field.
    const std::string champ = std::string(nom) == "a.gvx" ? "a.gvx" : "\"b,1.gvx\"";
    for (const auto& [voie, table] : {std::pair{"radial", &gvx::Etat.CourbeVFRadiale},
                                      std::pair{"transverse", &gvx::Etat.CourbeVFTransverse},
                                      std::pair{"vertical", &gvx::Etat.CourbeVFVerticale}})
      for (const auto& [f, v] : *table) {
        // A zero frequency ends the entries of the table that are in use.
        if (f == 0) break;
        attendu += champ + "," + voie + "," + Court(f) + "," + Court(v) + "\n";
        ++lignes;
      }
  }
  // More than 60 rows across both records shows that the tables were filled.
  EXPECT_GT(lignes, 60u);
  EXPECT_TRUE(s.out == attendu) << "CSV differs; first bytes: " << s.out.substr(0, 200);
  EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"a.gvx", "b,1.gvx"}));  // no file
}

// Hand-made lobes of known peaks: the velocity is the exact decimal product
// of the counts and the factor, not the noise of its binary value (92 counts
// at 0.0625 x 0.254 mm/s give 1.4605, whose nearest double prints
// 1.4605000000000001 in full).
TEST_F(GvxAnalyse, VelocityFrequencyNumbersInTheirShortestForm) {
  std::string t =
      "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n4,5,18,9,15,12,5\r\n0,0,1024,4096\r\n0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n";
  for (int i = 0; i < 4096; ++i) {
    // Radial samples 1000 to 1040 form a lobe of 46 counts with a peak of 92 at sample 1020.
    // Vertical samples 2000 to 2040 form a lobe of -20 with a peak of -37, and 37 × 0.0625 × 0.254
    // gives 0.587375.
    const int r = i >= 1000 && i < 1041 ? (i == 1020 ? 92 : 46) : 0;
    const int v = i >= 2000 && i < 2041 ? (i == 2020 ? -37 : -20) : 0;
    t += "0," + std::to_string(r) + "," + std::to_string(v) + ",0\r\n";
  }
  Ecrit(dossier / "lobes.gvx", t);
  const Output s = Lance({"--vf", "lobes.gvx"});
  ASSERT_EQ(s.statut, 0) << s.err;
  const struct {
    const char* voie;
    const char* vitesse;
  } cas[] = {{"radial", "1.4605"}, {"vertical", "0.587375"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.voie);
    const size_t p = s.out.find(std::string("lobes.gvx,") + c.voie + ",");
    ASSERT_NE(p, std::string::npos) << s.out;
    const std::string ligne = s.out.substr(p, s.out.find('\n', p) - p);
    EXPECT_EQ(ligne.substr(ligne.rfind(',') + 1), c.vitesse) << ligne;
  }
  // No run of zeros may appear anywhere, so no value is printed with the noise of its binary
  // value.
  EXPECT_EQ(s.out.find("00000000"), std::string::npos) << s.out;
}

TEST_F(GvxAnalyse, SpectrumFileFollowsTheLocale) {
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  ASSERT_EQ(Lance({"--spectrum", "a.gvx"}, "fr_FR.UTF-8").statut, 0);
  // The second line starts with the first frequency: a comma decimal under the French locale, a
  // point under the British one, and ';' between fields in both.
  EXPECT_EQ(Ligne(Contenu(dossier / "aFFT.csv"), 2).substr(0, 5), "1,00;");
  ASSERT_EQ(Lance({"--spectrum", "a.gvx"}, "en_GB.UTF-8").statut, 0);
  EXPECT_EQ(Ligne(Contenu(dossier / "aFFT.csv"), 2).substr(0, 5), "1.00;");
}

TEST_F(GvxAnalyse, RelativeRecordGivesFullPathsInsideTheFiles) {
  fs::create_directory(dossier / "mesures.2018");
  Enregistrement(dossier / "mesures.2018" / "T12.gvx", 1024, 4096);
  // The record is named relative to its own folder, yet the second line of the written file must
  // hold the full path.
  const Output s = Lance({"--weighting", "T12.gvx"}, "C", dossier / "mesures.2018");
  ASSERT_EQ(s.statut, 0) << s.err;
  const fs::path ecrit = dossier / "mesures.2018" / "T12pondere.gvx";
  ASSERT_TRUE(fs::exists(ecrit));
  EXPECT_EQ(Ligne(Contenu(ecrit), 2), "\"\",\"" + ecrit.string() + "\",\"\"");
}

// lnk/.. is the parent of where lnk points: the command reads and writes
// beside exactly the record the system opens for that path.
TEST_F(GvxAnalyse, SymbolicLinksInThePathAreFollowedAsTheSystemDoes) {
  fs::create_directories(dossier / "real" / "deep");
  Enregistrement(dossier / "real" / "tir.gvx", 1024, 4096);
  Enregistrement(dossier / "tir.gvx", 2048, 3000);  // another record of the same name
  fs::create_directory_symlink(dossier / "real" / "deep", dossier / "lnk");
  // lnk/.. resolves to real, not to the test folder, so real's record (1024 Hz) is read and
  // weighted. The test folder's own tir.gvx (2048 Hz) is left alone.
  const Output s = Lance({"--weighting", "lnk/../tir.gvx"});
  ASSERT_EQ(s.statut, 0) << s.err;
  EXPECT_EQ(NomsTries(dossier), (std::vector<std::string>{"lnk", "real", "tir.gvx"}));
  EXPECT_EQ(NomsTries(dossier / "real"), (std::vector<std::string>{"deep", "tir.gvx", "tirpondere.gvx"}));
  // Line 4 of the derived record is the sampling line of the record read.
  EXPECT_EQ(Ligne(Contenu(dossier / "real" / "tirpondere.gvx"), 4), "0,0,1024,4096");
  const std::string ligne2 = Ligne(Contenu(dossier / "real" / "tirpondere.gvx"), 2);
  // The second line keeps the path as it was given, with lnk/.. still in it.
  EXPECT_NE(ligne2.find("/lnk/../tirpondere.gvx"), std::string::npos) << ligne2;
  // Through a real folder the path is folded.
  ASSERT_EQ(Lance({"--weighting", "./real/deep/../tir.gvx"}).statut, 0);
  EXPECT_EQ(Ligne(Contenu(dossier / "real" / "tirpondere.gvx"), 2),
            "\"\",\"" + (dossier / "real" / "tirpondere.gvx").string() + "\",\"\"");
}

TEST_F(GvxAnalyse, ExampleRecords) {
  // CTest passes GVX_EXAMPLES; run by hand, the source tree's folder is used.
  const fs::path exemples = Variable("GVX_EXAMPLES", fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples");
  if (!fs::exists(exemples / "sequence.txt")) GTEST_SKIP() << "example records not found (GVX_EXAMPLES)";
  std::vector<std::string> args = {"--all", "--simulate", (exemples / "sequence.txt").string(), "--out",
                                   dossier.string()};
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(exemples))
    if (e.path().extension() == ".gvx") {
      // Each .gvx file in the examples folder is one record, and each one must give six files.
      args.push_back(e.path().string());
      ++n;
    }
  ASSERT_GT(n, 0u);
  const Output s = Lance(args);
  EXPECT_EQ(s.statut, 0) << s.err;
  EXPECT_EQ(NomsTries(dossier).size(), 6 * n);
  for (const auto& f : NomsTries(dossier)) {
    const std::string t = Contenu(dossier / f);
    EXPECT_GT(t.size(), 1000u) << f;
    // Every file must end with CR LF.
    EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << f;
  }
}

}  // namespace

// A file that is not a record (here the start of a JPEG image) loads in the
// window as zeros; gvx refuses it, names the fields, and writes nothing.
TEST_F(GvxAnalyse, FilesThatAreNotRecordsAreRefused) {
  static const char kJpeg[] = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01";
  Ecrit(dossier / "photo.gvx", std::string(kJpeg, sizeof kJpeg - 1) + std::string(3000, '\x7f'));
  Enregistrement(dossier / "a.gvx", 1024, 4096);
  const Output s = Lance({"--all", "photo.gvx", "a.gvx"});
  EXPECT_EQ(s.statut, 1);
  EXPECT_NE(s.err.find("photo.gvx"), std::string::npos) << s.err;
  // The error names the line of the record where reading failed.
  EXPECT_NE(s.err.find("line 4 (sampling rate and sample count)"), std::string::npos) << s.err;
  EXPECT_EQ(s.err.find('\xff'), std::string::npos);  // the file's bytes are not sent to the terminal
  // No file other than photo.gvx itself may start with "photo", so nothing was written for that
  // record.
  for (const auto& n : NomsTries(dossier)) EXPECT_EQ(n.rfind("photo", 0) == 0, n == "photo.gvx") << n;
  EXPECT_TRUE(fs::exists(dossier / "apondere.gvx"));  // the other record is done
}
