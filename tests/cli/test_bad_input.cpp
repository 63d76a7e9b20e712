// Bad input through gvx info, analyse, report and list: every case ends in
// time, names the file and the cause on standard error, exits with the status
// the help promises, and leaves nothing beside the record.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/BadRecords.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using gvxtest::CasIncorrect;
using gvxtest::EcritOctets;
using gvxtest::Texte;
using namespace std::string_literals;

namespace {

using gvxtest::Noms;
using gvxtest::Variable;

class GvxBadInput : public ::testing::Test {
 protected:
  fs::path racine;
  std::string bin;

  void SetUp() override {
    const fs::path b = Variable("GVX_BIN");
    if (b.empty() || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin = b.string();
    std::string modele = (fs::temp_directory_path() / "gvx-bad-XXXXXX").string();
    racine = ::mkdtemp(modele.data());
    // Open to the unprivileged reader of the permission case.
    fs::permissions(racine, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  void TearDown() override {
    std::error_code ec;
    if (!racine.empty()) fs::remove_all(racine, ec);
  }

  // A fresh folder of the record alone and a writable one for --out.
  std::pair<fs::path, fs::path> Dossiers(const std::string& nom) {
    const fs::path rec = racine / nom, out = racine / (nom + ".out");
    fs::create_directory(rec);
    fs::create_directory(out);
    for (const auto& d : {rec, out}) fs::permissions(d, fs::perms::all);
    return {rec, out};
  }

  // gvx SUB ARGS..., bounded in time, as another user when the file
  // permissions must hold for a root test run.
  gvxtest::ProgramRun Lance(const std::string& sub, const std::vector<std::string>& args, bool autre = false) {
    std::string cmd = "LC_ALL=C QT_QPA_PLATFORM=offscreen timeout -s KILL 20 ";
    if (autre && ::geteuid() == 0) cmd += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    return gvxtest::RunProgram(cmd + gvxtest::ShellQuote(bin) + " " + sub, args, racine);
  }
};

void VerifieRefus(const gvxtest::ProgramRun& r, const std::string& nom, const CasIncorrect& c) {
  EXPECT_EQ(r.status, c.statut) << r.err;
  if (c.statut == 0) {
    EXPECT_EQ(r.err, "");
    return;
  }
  EXPECT_NE(r.err.find(nom), std::string::npos) << r.err;
  for (const auto& m : c.cause) EXPECT_NE(r.err.find(m), std::string::npos) << "'" << m << "' not in: " << r.err;
}

}  // namespace

TEST_F(GvxBadInput, EachCommandNamesTheFileAndTheCauseAndWritesNothingBesideIt) {
  const bool sansAutre = ::geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") != 0;
  for (const CasIncorrect& c : gvxtest::CasIncorrects()) {
    SCOPED_TRACE(c.nom);
    if (c.permissions && sansAutre) {
      std::printf("%s skipped: root without setpriv reads every file\n", c.nom);
      continue;
    }
    const auto [rec, out] = Dossiers(c.nom);
    const std::string nom = std::string(c.nom) + ".gvx";
    const fs::path chemin = rec / nom;
    c.cree(chemin);
    const auto avant = Noms(rec);

    VerifieRefus(Lance("info", {chemin.string()}, c.permissions), nom, c);
    const auto analyse = Lance("analyse", {"--all", "--vf", "--out", out.string(), chemin.string()}, c.permissions);
    VerifieRefus(analyse, nom, c);
    if (c.statut == 0) {
      if (std::string(c.nom) == "valid") {
        EXPECT_NE(analyse.out.find(chemin.string() + ",radial,"), std::string::npos);
      }
      EXPECT_TRUE(Noms(out).count(std::string(c.nom) + "pondere.gvx"));
    } else {
      EXPECT_EQ(Noms(out), std::set<std::string>{}) << "a refused record derived files";
    }
    const fs::path pdf = out / "report.pdf";
    const auto rapport = Lance("report", {chemin.string(), "--view", "weighted", "--pdf", pdf.string(), "--out",
                                          out.string(), "--dpi", "72"},
                               c.permissions);
    if (c.refusVues.empty()) {
      VerifieRefus(rapport, nom, c);
    } else {
      EXPECT_EQ(rapport.status, 1);
      EXPECT_NE(rapport.err.find(c.refusVues), std::string::npos) << rapport.err;
      // The record is at fault, not the PDF.
      EXPECT_NE(rapport.err.find(nom), std::string::npos) << rapport.err;
      EXPECT_EQ(rapport.err.find("report.pdf"), std::string::npos) << rapport.err;
    }
    EXPECT_EQ(fs::exists(pdf), rapport.status == 0);

    // The folder's table: a row of the name alone for a file that cannot be
    // read; no row for what is not a regular file; the others as their header reads.
    const auto liste = Lance("list", {rec.string()}, c.permissions);
    EXPECT_EQ(liste.status, c.permissions ? 1 : 0) << liste.err;
    EXPECT_EQ(liste.out.find("\r\n" + nom) != std::string::npos, c.listee) << liste.out.substr(0, 300);
    if (c.permissions) {
      EXPECT_NE(liste.err.find(nom), std::string::npos) << liste.err;
      EXPECT_NE(liste.err.find("Permission denied"), std::string::npos) << liste.err;
    } else {
      EXPECT_EQ(liste.err, "");
    }
    EXPECT_EQ(Noms(rec), avant) << "a file was written beside the record";
  }
}

// Records that give nothing to measure: sample lines that do not convert
// (read as zeros), a record of zeros, and velocities that are not finite.
// No command prints a verdict, a peak, a law or a percentile from them:
// each is refused with its cause (a record of zeros still shows its zeros).
TEST_F(GvxBadInput, RecordsThatCannotBeMeasuredGiveNoResult) {
  const auto [rec, out] = Dossiers("unmeasurable");
  const std::string sequence = (rec / "sequence.txt").string();
  EcritOctets(sequence, "Hole;Time\r\n1;0\r\n2;25\r\n3;50\r\n");
  auto lignes = [](const std::function<std::string(int)>& ligne) {
    gvxtest::Modele m;
    for (int i = 0; i < 2048; ++i) m.echantillons.push_back(ligne(i));
    return m;
  };
  auto sinus = [](int i, const char* sep, const char* fin) {
    std::string l;
    for (int c = 0; c < 4; ++c) l += std::to_string(std::lround(300 * std::sin(0.05 * i + c))) + (c < 3 ? sep : fin);
    return l;
  };
  const std::string nonLues = "line 8 (samples): 2048 sample lines do not convert, the first: '";
  const std::string sansMouvement = "no motion recorded (peak 0)";
  const std::string infinies = "velocity factor is 1e+308 (sensitivity \"1e308\" on line 7): its velocities are not";
  const struct {
    const char* nom;
    gvxtest::Modele modele;
    std::string cause;
    int info;  // its status; the other commands refuse every case
  } cas[] = {
      {"semicolons", lignes([&](int i) { return sinus(i, ";", ""); }), nonLues + "0;252;273;42'", 1},
      {"tabs", lignes([&](int i) { return sinus(i, "\t", ""); }), nonLues + "0\\x09252\\x09273\\x0942'", 1},
      {"decimals", lignes([&](int i) { return sinus(i, ".0,", ".0"); }), nonLues + "0.0,252.0,273.0,42.0'", 1},
      {"zeros", lignes([](int) { return "0,0,0,0"; }), sansMouvement, 0},
      {"sensitivity_1e308", gvxtest::Avec([](gvxtest::Modele& m) { m.sensibilite = "1e308"; }), infinies, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string nom = std::string(c.nom) + ".gvx";
    const std::string chemin = (rec / nom).string();
    EcritOctets(chemin, Texte(c.modele));
    const std::string table = (rec / (std::string(c.nom) + ".csv")).string();
    EcritOctets(table, "file,distance_m,charge_kg,ppv_mm_s\n" + nom + ",220,45,\n,120,30,11.2\n,400,80,2.6\n,260,50,4.9\n");
    const struct {
      const char* sub;
      std::vector<std::string> args;
      int statut;
    } commandes[] = {
        {"check", {"--standard", "din4150-3-line3,30cfr816.67-distance", "--distance", "100", chemin}, 1},
        {"info", {chemin}, c.info},
        {"simulate", {chemin, "--sequence", sequence}, 1},
        // The other rows still give their law; the record's row is named.
        {"sitelaw", {table}, 1},
    };
    for (const auto& k : commandes) {
      SCOPED_TRACE(k.sub);
      const auto r = Lance(k.sub, k.args);
      EXPECT_EQ(r.status, k.statut) << r.err;
      for (const char* faux : {"complies", "exceeds", "INF", "NAN"})
        EXPECT_EQ(r.out.find(faux), std::string::npos) << faux << " in: " << r.out;
      if (k.statut == 0) continue;
      EXPECT_NE(r.err.find(nom), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.cause), std::string::npos) << "'" << c.cause << "' not in: " << r.err;
      if (std::string(k.sub) == "sitelaw") {
        EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
      } else {
        EXPECT_EQ(r.out, "");
      }
    }
  }
}

// The firing sequence is read once, before any record: a bad one stops the
// run with its name and cause, and nothing is derived.
TEST_F(GvxBadInput, FiringSequenceFaultsStopBeforeAnyRecord) {
  const auto [rec, out] = Dossiers("sequence");
  const fs::path record = rec / "tir.gvx";
  EcritOctets(record, Texte({}));
  std::string cinqMille = "Hole;Time\r\n";
  for (int i = 0; i < 5000; ++i) cinqMille += std::to_string(i + 1) + ";" + std::to_string(i * 10) + "\r\n";
  const struct {
    const char* nom;
    std::string texte;
    std::string cause;
  } cas[] = {
      {"five_thousand.txt", cinqMille, "holds more than 999 firing times"},
      {"nul.txt", "Hole;Time\r\n1;0\r\n2;\0\r\n"s, "'\\x00' is not a valid integer value (firing time, line 3"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EcritOctets(rec / c.nom, c.texte);
    const auto avant = Noms(rec);
    for (const auto& [sub, args] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"analyse", {"--simulate", (rec / c.nom).string(), "--all", "--out", out.string(), record.string()}},
             {"report",
              {record.string(), "--view", "simulated", "--simulate", (rec / c.nom).string(), "--pdf",
               (out / "s.pdf").string(), "--out", out.string(), "--dpi", "72"}}}) {
      SCOPED_TRACE(sub);
      const auto r = Lance(sub, args);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(c.nom), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
      EXPECT_EQ(Noms(out), std::set<std::string>{});
    }
    EXPECT_EQ(Noms(rec), avant);
  }
}

// A negative firing time ends the list: the simulation runs on the times
// before it, with one line on standard error naming the line and how many
// lines after it were not used; a list without one says nothing.
TEST_F(GvxBadInput, NegativeFiringTimeEndsTheList) {
  const auto [rec, out] = Dossiers("negative");
  const fs::path record = rec / "tir.gvx";
  EcritOctets(record, Texte({}));
  const struct {
    const char* nom;
    std::string texte;
    std::string ligne;  // on standard error after the file's name, empty for none
  } cas[] = {
      {"closed.txt", "Hole;Time\r\n1;0\r\n2;25\r\n3;-1\r\n",
       ": the firing list ends at the negative time on line 4; 0 later lines were not used\n"},
      {"negative.txt", "Hole;Time\r\n1;0\r\n2;-25\r\n3;50\r\n4;x\r\n",
       ": the firing list ends at the negative time on line 3; 2 later lines were not used\n"},
      {"plain.txt", "Hole;Time\r\n1;0\r\n2;25\r\n", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string sequence = (rec / c.nom).string();
    EcritOctets(sequence, c.texte);
    for (const auto& [sub, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"analyse", {"--simulate", sequence, "--all", "--out", out.string(), record.string()}},
             {"render",
              {record.string(), "--view", "simulated", "--simulate", sequence, "--png", (out / "s.png").string(),
               "--out", out.string()}},
             {"report",
              {record.string(), "--view", "simulated", "--simulate", sequence, "--pdf", (out / "s.pdf").string(),
               "--out", out.string(), "--dpi", "72"}}}) {
      SCOPED_TRACE(sub);
      fs::remove(out / "tirsimule.gvx");
      const auto r = Lance(sub, args);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, c.ligne.empty() ? "" : "gvx " + sub + ": " + sequence + c.ligne);
      EXPECT_TRUE(fs::exists(out / "tirsimule.gvx"));
    }
  }
}

// A band that is empty or starts below 0 Hz, and bounds that are not whole
// numbers, are bad usage: refused before anything is written.
TEST_F(GvxBadInput, FilterBoundsNeverWriteBesideTheRecord) {
  const auto [rec, out] = Dossiers("filter");
  const fs::path record = rec / "tir.gvx";
  EcritOctets(record, Texte({}));
  const auto avant = Noms(rec);
  const struct {
    const char *bas, *haut;
  } cas[] = {{"30", "1"}, {"0", "0"}, {"-5", "99999"}, {"1", "x"}, {"1.5", "30"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.bas) + " " + c.haut);
    for (const char* sub : {"analyse", "report"}) {
      SCOPED_TRACE(sub);
      fs::remove_all(out);
      fs::create_directory(out);
      const fs::path pdf = out / "f.pdf";
      const auto r = std::string(sub) == "analyse"
                         ? Lance(sub, {"--filter", c.bas, c.haut, "--out", out.string(), record.string()})
                         : Lance(sub, {record.string(), "--view", "filtered", "--filter", c.bas, c.haut, "--pdf",
                                       pdf.string(), "--out", out.string(), "--dpi", "72"});
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_NE(r.err.find("--filter"), std::string::npos) << r.err;
      EXPECT_EQ(Noms(out), std::set<std::string>{});
      EXPECT_EQ(Noms(rec), avant);
    }
  }
}

// A record listed, then removed or cut before it is read: gvx info names it
// and the cause, and a cut record is never taken for a whole one.
TEST_F(GvxBadInput, RecordRemovedOrCutAfterTheListing) {
  const auto [rec, out] = Dossiers("listed");
  const std::string texte = Texte({});
  const struct {
    const char* nom;
    std::function<void(const fs::path&)> change;
    std::vector<std::string> cause;
  } cas[] = {
      {"removed.gvx", [](const fs::path& p) { fs::remove(p); }, {"Cannot open file", "No such file or directory"}},
      {"half.gvx", [&](const fs::path& p) { fs::resize_file(p, texte.size() / 2); },
       {"2048 announced, the file holds 10", "sample lines (cut short)"}},
      {"zero.gvx", [](const fs::path& p) { fs::resize_file(p, 0); },
       {"header fields that do not convert", "line 4 (sampling rate and sample count): ''"}},
  };
  for (const auto& c : cas) EcritOctets(rec / c.nom, texte);
  const auto liste = Lance("list", {rec.string()});
  ASSERT_EQ(liste.status, 0) << liste.err;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_NE(liste.out.find(std::string("\r\n") + c.nom + ",5,12,25/7/2018"), std::string::npos) << liste.out;
    c.change(rec / c.nom);
    const auto r = Lance("info", {"--json", (rec / c.nom).string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.nom), std::string::npos) << r.err;
    for (const auto& m : c.cause) EXPECT_NE(r.err.find(m), std::string::npos) << "'" << m << "' not in: " << r.err;
  }
}
