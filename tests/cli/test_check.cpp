#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using gvxtest::Lignes;
using gvxtest::Noms;
using gvxtest::Variable;

// Every record of the examples and of the real recordings, sorted.
std::vector<std::string> Enregistrements() {
  std::vector<std::string> r;
  for (const fs::path& d : {Variable("GVX_EXAMPLES"), Variable("GVX_SHARED") / "realdata" / "records"}) {
    std::error_code ec;
    if (d.empty() || !fs::is_directory(d, ec)) continue;
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().extension() == ".gvx") r.push_back(e.path().string());
  }
  std::sort(r.begin(), r.end());
  return r;
}

class GvxCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = Variable("GVX_BIN").string();
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    std::string modele = (fs::temp_directory_path() / "gvx-check-XXXXXX").string();
    racine_ = ::mkdtemp(modele.data());
    dossier_ = racine_ / "records";
    fs::create_directory(dossier_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!racine_.empty()) fs::remove_all(racine_, ec);
  }

  gvxtest::ProgramRun Lance(const std::string& commande, const std::vector<std::string>& args) {
    return gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin_) + " " + commande, args, racine_);
  }

  // A record of 4096 samples at `rate` per second, sensitivity 0.0625 unless
  // told: a radial lobe of 41 samples from `debut` peaking at `pic` counts
  // (1600 counts = 25.4 mm/s at 0.0625); line 3 (the date first) as given.
  std::string Enregistrement(const std::string& nom, int pic, int rate = 1024, int n = 4096,
                             const std::string& sensibilite = "0.0625", int debut = 1000,
                             const std::string& line3 = "7,25,18,14,32,12,5") {
    std::string s = "\"uc\",\"\"\r\n\"\",\"" + nom + "\",\"\"\r\n" + line3 + "\r\n0,0," + std::to_string(rate) +
                    "," + std::to_string(n) + "\r\n0,0,0,0\r\n0,0,0,0\r\n" + sensibilite + "\r\n";
    for (int i = 0; i < n; ++i) {
      const int r = i >= debut && i < debut + 41 ? (i == debut + 20 ? pic : pic / 2) : 0;
      s += "0," + std::to_string(r) + ",0,0\r\n";
    }
    const auto p = dossier_ / nom;
    std::ofstream(p, std::ios::binary) << s;
    return p.string();
  }

  std::string bin_;
  fs::path racine_, dossier_;
};

}  // namespace

// Bad usage is refused before any record is read: status 2, nothing on
// standard output, nothing written.
TEST_F(GvxCheck, BadUsageIsRefusedBeforeAnyRecord) {
  const std::string r = Enregistrement("a.gvx", 1000);
  const auto avant = Noms(dossier_);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cas[] = {
      {{"--standard", "din9999", r}, "no rule named 'din9999'"},
      {{"--standard", "fr1994,nope", r}, "no rule named 'nope'"},
      {{"--standard", "30cfr816.67-distance", r}, "needs --distance"},
      {{"--standard", "30cfr816.67-distance", "--distance", "-5", r}, "--distance must be"},
      {{"--standard", "30cfr816.67-distance", "--distance", "abc", r}, "--distance needs a number"},
      {{"--standard", "30cfr816.67-airblast", r}, "needs --microphone"},
      {{"--standard", "30cfr816.67-airblast", "--microphone", "10", r}, "above 6 Hz"},
      {{"--standard", "fr1994", "-j", "0", r}, "-j needs"},
      {{"--standard", "fr1994"}, "no record given"},
      {{r}, "no rule given"},
      {{"--standard", "fr1994", "--bogus", r}, "unknown option"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    const auto run = Lance("check", c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Noms(dossier_), avant);
}

// Verdicts and exit statuses: 0 all comply, 3 some record exceeds, 1 some
// record could not be checked (it wins over 3); the others are still checked.
TEST_F(GvxCheck, VerdictsAndExitStatuses) {
  const std::string sous = Enregistrement("sous.gvx", 1600);  // 25.4 mm/s: at the limit
  const std::string sur = Enregistrement("sur.gvx", 1601);
  const std::string vide = Enregistrement("vide.gvx", 0, 1024, 0);
  const std::string lent = Enregistrement("lent.gvx", 1000, 0);
  const auto avant = Noms(dossier_);
  const std::vector<std::string> regle = {"--standard", "30cfr816.67-distance", "--distance", "500", "--json"};
  auto avec = [&](std::vector<std::string> fichiers) {
    std::vector<std::string> a = regle;
    a.insert(a.end(), fichiers.begin(), fichiers.end());
    return a;
  };

  auto run = Lance("check", avec({sous}));
  EXPECT_EQ(run.status, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["verdict"], "complies");
  EXPECT_EQ(j["margin_percent"], 0.0);
  for (const char* cle : {"file", "standard", "verdict", "channel", "measured_mm_s", "allowed_mm_s", "frequency_hz",
                          "time_s", "margin_percent", "method"})
    EXPECT_TRUE(j.contains(cle)) << cle;
  EXPECT_EQ(j["allowed_mm_s"], 25.4);
  EXPECT_EQ(j["channel"], "radial");
  EXPECT_EQ(j["file"], sous);

  run = Lance("check", avec({sous, sur}));
  EXPECT_EQ(run.status, 3) << run.err;
  const auto l = Lignes(run.out);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(l[1])["verdict"], "exceeds");
  EXPECT_LT(nlohmann::json::parse(l[1])["margin_percent"].get<double>(), 0.0);

  for (const std::string& mauvais : {vide, lent, (dossier_ / "absent.gvx").string()}) {
    SCOPED_TRACE(mauvais);
    run = Lance("check", avec({sur, mauvais, sous}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lignes(run.out).size(), 2u);  // the two others are still checked
    EXPECT_NE(run.err.find(mauvais), std::string::npos) << run.err;
  }
  EXPECT_NE(Lance("check", avec({lent})).err.find("line 4 (sampling rate): 0 stated, read as 1024"), std::string::npos);
  EXPECT_EQ(Noms(dossier_), avant);
}

// The CSV reads back through a real CSV reader with the JSON's values, and
// every example and real record gets a verdict under every rule it can be
// checked against.
TEST_F(GvxCheck, CsvMatchesJsonForEveryRecord) {
  const auto enregistrements = Enregistrements();
  if (enregistrements.size() < 5) GTEST_SKIP() << "examples or real records not found";
  std::vector<std::string> args = {"--standard",
                                   "fr1994,din4150-3-line1,din4150-3-line2,din4150-3-line3,30cfr816.67-airblast,"
                                   "30cfr816.67-distance,sn640312a-normal,bs7385-2-line1,bs7385-2-line2,"
                                   "usbm-ri8507-drywall,usbm-ri8507-plaster",
                                   "--distance", "250", "--microphone", "2"};
  args.insert(args.end(), enregistrements.begin(), enregistrements.end());
  auto json = args, csv = args;
  json.push_back("--json");
  csv.push_back("--csv");
  const auto rj = Lance("check", json);
  const auto rc = Lance("check", csv);
  EXPECT_EQ(rj.status, rc.status);
  EXPECT_EQ(rj.err, rc.err);
  const auto lignes = Lignes(rj.out);
  ASSERT_GE(lignes.size(), enregistrements.size() * 5);

  // Python's csv module as the independent reader: one JSON array per row.
  const fs::path fichier = racine_ / "verdicts.csv";
  std::ofstream(fichier, std::ios::binary) << rc.out;
  const auto lu = gvxtest::RunProgram(
      "/usr/bin/python3 -c 'import csv,json,sys; print(json.dumps(list(csv.DictReader(open(sys.argv[1])))))' " +
          gvxtest::ShellQuote(fichier.string()),
      {}, racine_);
  ASSERT_EQ(lu.status, 0) << lu.err;
  const auto rangs = nlohmann::json::parse(lu.out);
  ASSERT_EQ(rangs.size(), lignes.size());
  std::set<std::string> regles;
  for (size_t i = 0; i < lignes.size(); ++i) {
    const auto j = nlohmann::json::parse(lignes[i]);
    const auto& c = rangs[i];
    SCOPED_TRACE(lignes[i]);
    for (const char* cle : {"file", "standard", "verdict", "channel", "unit", "method"})
      EXPECT_EQ(c[cle].get<std::string>(), j[cle].get<std::string>()) << cle;
    for (const char* cle : {"measured", "allowed", "frequency_hz", "time_s", "margin_percent"})
      EXPECT_EQ(std::stod(c[cle].get<std::string>()), j[cle].get<double>()) << cle;
    if (j["unit"] == "mm/s") { EXPECT_EQ(std::stod(c["measured_mm_s"].get<std::string>()), j["measured"].get<double>()); }
    else EXPECT_TRUE(j["measured_mm_s"].is_null());
    EXPECT_TRUE(j["verdict"] == "complies" || j["verdict"] == "exceeds");
    regles.insert(j["standard"].get<std::string>());
  }
  EXPECT_EQ(regles.size(), 11u);  // every rule gave verdicts
}

// -j 2 gives the same output, statuses and files as -j 1, each record's
// output together and in the order given.
TEST_F(GvxCheck, WorkersGiveTheSameOutputAsOneProcess) {
  auto enregistrements = Enregistrements();
  if (enregistrements.size() < 5) GTEST_SKIP() << "examples or real records not found";
  enregistrements.push_back((dossier_ / "absent.gvx").string());  // an error in the middle of the output
  enregistrements.push_back(enregistrements.front());
  for (const char* format : {"", "--json", "--csv"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = {"--standard", "fr1994,din4150-3-line2,sn640312a-normal"};
    if (*format) args.push_back(format);
    args.insert(args.end(), enregistrements.begin(), enregistrements.end());
    auto un = args, deux = args;
    un.insert(un.begin(), {"-j", "1"});
    deux.insert(deux.begin(), {"-j", "2"});
    const auto a = Lance("check", un), b = Lance("check", deux);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, b.err);
  }

  // gvx analyse: the same files, byte for byte, and the same standard output.
  const fs::path sortie = racine_ / "out";
  std::vector<std::string> args = {"--all", "--vf", "--out", sortie.string()};
  args.insert(args.end(), enregistrements.begin(), enregistrements.end() - 1);
  std::map<std::string, std::string> fichiers[2];
  gvxtest::ProgramRun runs[2];
  for (int k = 0; k < 2; ++k) {
    fs::remove_all(sortie);
    fs::create_directory(sortie);
    auto a = args;
    a.insert(a.begin(), {"-j", k == 0 ? "1" : "2"});
    runs[k] = Lance("analyse", a);
    for (const auto& e : fs::directory_iterator(sortie))
      fichiers[k][e.path().filename().string()] = gvxtest::FileText(e.path());
  }
  EXPECT_EQ(runs[0].status, 1);  // the missing record
  EXPECT_EQ(runs[0].status, runs[1].status);
  EXPECT_EQ(runs[0].out, runs[1].out);
  EXPECT_EQ(runs[0].err, runs[1].err);
  EXPECT_GE(fichiers[0].size(), 30u);
  EXPECT_TRUE(fichiers[0] == fichiers[1]);
}

// gvx info gives the peak vector sum: in mm/s with its time, null for a record
// whose motion channels hold accelerations.
TEST_F(GvxCheck, InfoGivesThePeakVectorSum) {
  const std::string r = Enregistrement("pvs.gvx", 1600);
  auto run = Lance("info", {"--json", r});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["peak_vector_sum"]["mm_s"], 25.4);
  EXPECT_EQ(j["peak_vector_sum"]["time_s"], 1020 / 1024.0);
  const fs::path accel = Variable("GVX_EXAMPLES") / "tunnel_blast_accel_4096hz.gvx";
  if (fs::exists(accel)) {
    run = Lance("info", {"--json", accel.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::parse(run.out)["peak_vector_sum"].is_null());
  }
}

// A record with nothing to measure is refused, named, once whatever the
// number of rules; the other records are still checked.
TEST_F(GvxCheck, RecordsWithNothingToMeasureAreRefused) {
  const std::string bon = Enregistrement("bon.gvx", 1000);
  const struct {
    std::string fichier;
    const char* message;
  } cas[] = {
      {Enregistrement("zero.gvx", 1200, 1024, 4096, "0,0625"), "velocity factor is 0"},
      {Enregistrement("court.gvx", 1200, 1024, 200), "holds 200 samples"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    for (const char* jobs : {"1", "2"}) {
      const auto run = Lance("check", {"-j", jobs, "--standard", "din4150-3-line3,fr1994", bon, c.fichier});
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.out.rfind(bon + "\n", 0), 0u) << run.out;  // the good one, and no blank line after it
      EXPECT_EQ(Lignes(run.out).size(), 5u) << run.out;
      const auto erreurs = Lignes(run.err);
      ASSERT_EQ(erreurs.size(), 1u) << run.err;
      EXPECT_NE(erreurs[0].find(c.fichier), std::string::npos);
      EXPECT_NE(erreurs[0].find(c.message), std::string::npos);
    }
  }
}

// Motion only in the first 100 samples, which the verdicts do not examine, is
// said on standard error: the samples examined hold none, so no verdict.
TEST_F(GvxCheck, MotionInTheIgnoredMarginsIsSaid) {
  const std::string r = Enregistrement("debut.gvx", 800, 1024, 4096, "0.0625", 10);
  const auto run = Lance("check", {"--standard", "din4150-3-line3", r});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(r + ": no motion recorded (peak 0): rule din4150-3-line3 cannot be checked"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(r + ": the radial channel holds 12.70 mm/s at 0.0293 s, in its first 100 samples"),
            std::string::npos)
      << run.err;
}

// A peak of exactly the limit complies, and the limit is written as the rule's
// decimal in every format.
TEST_F(GvxCheck, OnTheLimitCompliesInEveryFormat) {
  const std::string r = Enregistrement("limite.gvx", 1200);  // 19.05 mm/s, 0.75 in/s
  const std::vector<std::string> regle = {"--standard", "30cfr816.67-distance", "--distance", "2000", r};
  auto avec = [&](const char* format) {
    auto a = regle;
    if (*format) a.insert(a.begin(), format);
    return Lance("check", a);
  };
  const auto texte = avec(""), json = avec("--json"), csv = avec("--csv");
  for (const auto* run : {&texte, &json, &csv}) EXPECT_EQ(run->status, 0) << run->out;
  EXPECT_NE(texte.out.find("complies  radial      19.05 mm/s of 19.05 mm/s, margin 0.0 %"), std::string::npos)
      << texte.out;
  EXPECT_NE(texte.out.find("(distance 2000.0 m = 6561.7 ft)"), std::string::npos) << texte.out;
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["measured"], 19.05);
  EXPECT_EQ(j["allowed_mm_s"], 19.05);
  EXPECT_EQ(j["margin_percent"], 0.0);
  EXPECT_NE(csv.out.find(",complies,radial,19.05,19.05,mm/s,19.05,19.05,"), std::string::npos) << csv.out;
}

// A record that printed nothing adds no blank line, also when it comes first;
// records that did are parted by one.
TEST_F(GvxCheck, BlankLinesOnlyBetweenRecordsThatPrinted) {
  const std::string a = Enregistrement("a.gvx", 1000), b = Enregistrement("b.gvx", 1000);
  const std::string absent = (dossier_ / "absent.gvx").string();
  for (const char* jobs : {"1", "2"}) {
    const auto run = Lance("check", {"-j", jobs, "--standard", "fr1994", absent, a, absent, absent, b});
    EXPECT_EQ(run.status, 1);
    const auto l = Lignes(run.out);
    ASSERT_EQ(l.size(), 7u) << run.out;  // name, verdict, method; a blank line; name, verdict, method
    EXPECT_EQ(l[0], a);
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4], b);
  }
}

// Output that cannot be written is a failure (1), over a limit exceeded (3),
// said once and with its reason.
TEST_F(GvxCheck, UnwritableOutputWinsOverExceeds) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string sur = Enregistrement("sur.gvx", 1700), autre = Enregistrement("autre.gvx", 1700);
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    const fs::path err = racine_ / "err";
    const int r = std::system(("LC_ALL=C " + gvxtest::ShellQuote(bin_) + " check -j " + jobs +
                               " --standard 30cfr816.67-distance --distance 500 " + gvxtest::ShellQuote(sur) + " " +
                               gvxtest::ShellQuote(autre) + " >/dev/full 2>" + gvxtest::ShellQuote(err.string()))
                                  .c_str());
    ASSERT_TRUE(WIFEXITED(r));
    EXPECT_EQ(WEXITSTATUS(r), 1);
    const std::string e = gvxtest::FileText(err);
    EXPECT_EQ(Lignes(e).size(), 1u) << e;
    EXPECT_NE(e.find("gvx check: cannot write to standard output: No space left on device"), std::string::npos)
        << e;
  }
}

// The comfort rule's season: at most 5 % of a year's records over 5 mm/s.
// 1 of 20 is exactly 5 % and complies, 1 of 19 exceeds (status 3); the
// season lines come after the records' lines, the same with -j 1 and -j 2.
TEST_F(GvxCheck, SeasonLinesAfterTheRecords) {
  const struct {
    int records;
    int status;
    const char* line;
  } cases[] = {
      {20, 0, "  as2187.2-comfort       complies  1 of 20 records over 5.00 mm/s: 5.0 %, at most 5.0 %"},
      {19, 3, "  as2187.2-comfort       exceeds   1 of 19 records over 5.00 mm/s: 5.3 %, at most 5.0 %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    std::vector<std::string> records;
    for (int i = 0; i < c.records; ++i)  // 400 counts: 6.35 mm/s; 300: 4.76 mm/s
      records.push_back(Enregistrement("s" + std::to_string(c.records) + "-" + std::to_string(i) + ".gvx",
                                       i == 7 ? 400 : 300));
    for (const char* format : {"", "--json", "--csv"}) {
      SCOPED_TRACE(format);
      std::vector<std::string> args = {"--standard", "as2187.2-comfort"};
      if (*format) args.push_back(format);
      args.insert(args.end(), records.begin(), records.end());
      auto one = args, two = args;
      one.insert(one.begin(), {"-j", "1"});
      two.insert(two.begin(), {"-j", "2"});
      const auto a = Lance("check", one), b = Lance("check", two);
      EXPECT_EQ(a.status, c.status) << a.err;
      EXPECT_EQ(a.status, b.status);
      EXPECT_EQ(a.out, b.out);
      EXPECT_EQ(a.err, b.err);
      const auto l = Lignes(a.out);
      ASSERT_GE(l.size(), 3u);
      if (!*format) {
        EXPECT_EQ(l[l.size() - 3], "season 2018");
        EXPECT_EQ(l[l.size() - 2], c.line);
        EXPECT_EQ(l[l.size() - 4], "");
        EXPECT_EQ(l[l.size() - 5].rfind("      Peak particle velocity", 0), 0u) << l[l.size() - 5];
      } else if (std::string(format) == "--json") {
        ASSERT_EQ(l.size(), records.size() + 1);
        const auto j = nlohmann::json::parse(l.back());
        EXPECT_EQ(j["season"], 2018);
        EXPECT_EQ(j["standard"], "as2187.2-comfort");
        EXPECT_EQ(j["records"], c.records);
        EXPECT_EQ(j["over"], 1);
        EXPECT_DOUBLE_EQ(j["share_percent"].get<double>(), 100.0 / c.records);
        EXPECT_EQ(j["verdict"], c.status == 0 ? "complies" : "exceeds");
        EXPECT_EQ(nlohmann::json::parse(l[7])["measured"], 400 * (0.0625 * 0.254));
      } else {
        // Python's csv module reads every row with the season columns.
        const fs::path fichier = racine_ / "season.csv";
        std::ofstream(fichier, std::ios::binary) << a.out;
        const auto lu = gvxtest::RunProgram(
            "/usr/bin/python3 -c 'import csv,json,sys; print(json.dumps(list(csv.DictReader(open(sys.argv[1])))))' " +
                gvxtest::ShellQuote(fichier.string()),
            {}, racine_);
        ASSERT_EQ(lu.status, 0) << lu.err;
        const auto rows = nlohmann::json::parse(lu.out);
        ASSERT_EQ(rows.size(), records.size() + 1);
        for (const auto& row : rows) EXPECT_FALSE(row.contains("")) << row;  // no row longer than the header
        EXPECT_EQ(rows[0]["season"], "");
        EXPECT_EQ(rows.back()["file"], "");
        EXPECT_EQ(rows.back()["season"], "2018");
        EXPECT_EQ(rows.back()["records"], std::to_string(c.records));
        EXPECT_EQ(rows.back()["over"], "1");
      }
    }
  }
}

// Each calendar year is a season of its own; a record whose date is not a
// real calendar date is named and left out of the season (status 1), its
// verdict still given; a record that cannot be read is left out too.
TEST_F(GvxCheck, RecordWithoutADateIsLeftOutOfTheSeason) {
  const std::string a = Enregistrement("a.gvx", 400, 1024, 4096, "0.0625", 1000, "12,31,18,23,59,1,5");
  const std::string undated = Enregistrement("undated.gvx", 400, 1024, 4096, "0.0625", 1000, "2,30,19,10,00,2,5");
  const std::string b = Enregistrement("b.gvx", 300, 1024, 4096, "0.0625", 1000, "1,1,19,08,00,3,5");
  const std::string absent = (dossier_ / "absent.gvx").string();
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    const auto run = Lance("check", {"-j", jobs, "--json", "--standard", "as2187.2-comfort", a, undated, absent, b});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(undated + ": no readable date (month, day and year \"2,30,19\" on line 3): left out of "
                                     "the season"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Lignes(run.err).size(), 2u) << run.err;  // the undated record and the absent one
    const auto l = Lignes(run.out);
    ASSERT_EQ(l.size(), 5u) << run.out;  // three verdicts, two seasons
    EXPECT_EQ(nlohmann::json::parse(l[1])["file"], undated);
    const auto y2018 = nlohmann::json::parse(l[3]), y2019 = nlohmann::json::parse(l[4]);
    EXPECT_EQ(y2018["season"], 2018);
    EXPECT_EQ(y2018["records"], 1);
    EXPECT_EQ(y2018["over"], 1);
    EXPECT_EQ(y2018["verdict"], "exceeds");
    EXPECT_EQ(y2019["season"], 2019);
    EXPECT_EQ(y2019["records"], 1);
    EXPECT_EQ(y2019["over"], 0);
    EXPECT_EQ(y2019["verdict"], "complies");
  }
}

// A file reached again (the same path, a path through "./", a symbolic link,
// a hard link) is checked once and counted once in its season, and named:
// 1 of 19 records over still exceeds, where counting the repeats would make
// it 1 of 23 and comply.
TEST_F(GvxCheck, TheSameFileCountsOnceInTheSeason) {
  std::vector<std::string> records;
  for (int i = 0; i < 19; ++i) records.push_back(Enregistrement("r" + std::to_string(i) + ".gvx", i == 7 ? 400 : 300));
  const fs::path symlink = dossier_ / "lien.gvx", hardlink = racine_ / "dur.gvx";
  fs::create_symlink("r3.gvx", symlink);
  fs::create_hard_link(records[4], hardlink);
  const std::string detour = (dossier_ / "." / "r5.gvx").string();
  const std::vector<std::pair<std::string, std::string>> repeats = {
      {records[2], ": given again"},
      {detour, ": the same file as " + records[5]},
      {symlink.string(), ": the same file as " + records[3]},
      {hardlink.string(), ": the same file as " + records[4]},
  };
  std::vector<std::string> given = records;
  for (const auto& r : repeats) given.push_back(r.first);
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> args = {"-j", jobs, "--json", "--standard", "as2187.2-comfort"};
    args.insert(args.end(), given.begin(), given.end());
    const auto run = Lance("check", args);
    EXPECT_EQ(run.status, 3) << run.err;
    const auto l = Lignes(run.out);
    ASSERT_EQ(l.size(), records.size() + 1) << run.out;  // one verdict per file, then the season
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(nlohmann::json::parse(l[i])["file"], records[i]);
    const auto season = nlohmann::json::parse(l.back());
    EXPECT_EQ(season["records"], 19);
    EXPECT_EQ(season["over"], 1);
    EXPECT_EQ(season["verdict"], "exceeds");
    const auto e = Lignes(run.err);
    ASSERT_EQ(e.size(), repeats.size()) << run.err;
    for (size_t i = 0; i < repeats.size(); ++i)
      EXPECT_EQ(e[i], "gvx check: " + repeats[i].first + repeats[i].second + ", checked and counted once");
  }
}

// After gvx analyse --all the folder holds the derived records beside the
// blasts, with the blasts' dates: check leaves each out, names it, and says
// of the folder what it says of the blasts alone. They are told by what the
// export wrote into them, so a renamed one is still told.
TEST_F(GvxCheck, DerivedRecordsAreLeftOutOfTheVerdictsAndSeasons) {
  const fs::path exemples = Variable("GVX_EXAMPLES");
  std::vector<std::string> blasts;
  for (const char* nom : {"quarry_blast_1024hz.gvx", "single_charge_1024hz.gvx", "tunnel_blast_accel_4096hz.gvx"}) {
    if (!fs::exists(exemples / nom)) GTEST_SKIP() << "examples not found";
    fs::copy_file(exemples / nom, dossier_ / nom);
    blasts.push_back((dossier_ / nom).string());
  }
  std::vector<std::string> analyse = {"--all", "--simulate", (exemples / "sequence.txt").string()};
  analyse.insert(analyse.end(), blasts.begin(), blasts.end());
  ASSERT_EQ(Lance("analyse", analyse).status, 0);
  fs::copy_file(dossier_ / "tunnel_blast_accel_4096hzpondere.gvx", dossier_ / "renamed.gvx");
  std::vector<std::string> derived, folder;
  for (const auto& e : fs::directory_iterator(dossier_)) {
    if (e.path().extension() != ".gvx") continue;
    folder.push_back(e.path().string());
    if (std::find(blasts.begin(), blasts.end(), e.path().string()) == blasts.end()) derived.push_back(e.path().string());
  }
  std::sort(folder.begin(), folder.end());
  ASSERT_EQ(derived.size(), blasts.size() * 5 + 1);

  const std::vector<std::string> rules = {"--standard", "as2187.2-comfort,din4150-3-line3"};
  for (const char* format : {"", "--json", "--csv"}) {
    SCOPED_TRACE(format);
    auto avec = [&](const std::vector<std::string>& records) {
      auto a = rules;
      if (*format) a.push_back(format);
      a.insert(a.end(), records.begin(), records.end());
      return Lance("check", a);
    };
    const auto seuls = avec(blasts), tous = avec(folder);
    EXPECT_EQ(tous.status, seuls.status);
    EXPECT_EQ(tous.out, seuls.out);
    for (const std::string& d : derived)
      EXPECT_NE(tous.err.find("gvx check: " + d + ": a derived record, not a blast ("), std::string::npos) << d;
    EXPECT_NE(tous.err.find("renamed.gvx: a derived record, not a blast (weighted: \"pondere\" ends the path on "
                            "line 2): left out"),
              std::string::npos)
        << tous.err;
    EXPECT_EQ(tous.err.find("tunnel_blast_accel_4096hz.gvx: a derived"), std::string::npos);
    EXPECT_EQ(Lignes(tous.err).size(), Lignes(seuls.err).size() + derived.size()) << tous.err;
  }

  // Nothing but derived records: nothing is checked, and that is a failure.
  const auto rien = Lance("check", {"--standard", "din4150-3-line3", derived.front(), derived.back()});
  EXPECT_EQ(rien.status, 1);
  EXPECT_EQ(rien.out, "");
  EXPECT_NE(rien.err.find("gvx check: no blast record left to check"), std::string::npos) << rien.err;
}

// --points: the header once, then every point behind each verdict, record by
// record in the order given whatever -j; no season lines, no rows for an
// airblast rule; the exit status of the verdicts; not with --csv or --json.
TEST_F(GvxCheck, PointsBehindEachVerdict) {
  const std::string a = Enregistrement("a.gvx", 800);  // 12.7 mm/s at 1024 / 84 Hz: over DIN line 2
  const std::string b = Enregistrement("b.gvx", 200);
  const std::vector<std::string> regles = {"--standard", "din4150-3-line2,as2187.2-comfort", "--points"};
  std::string premiere;
  for (const char* j : {"-j1", "-j2"}) {
    SCOPED_TRACE(j);
    std::vector<std::string> args = regles;
    args.insert(args.end(), {j, a, b});
    const auto r = Lance("check", args);
    EXPECT_EQ(r.status, 3) << r.err;
    const auto lignes = Lignes(r.out);
    ASSERT_EQ(lignes.size(), 1u + 2 * (3 + 3));  // per record: a point per channel under each rule
    EXPECT_EQ(lignes[0], "record,rule,channel,frequency_hz,velocity_mm_s,allowed_mm_s,ratio,time_s");
    // 5 + 10 (f - 10) / 40 mm/s at f = 1024 / 84 Hz; the peak at sample 1020.
    EXPECT_EQ(lignes[1], a + ",din4150-3-line2,radial,12.19047619047619,12.7,5.5476190476190474,2.2892703862660944,"
                             "0.99609375");
    for (size_t i = 1; i < lignes.size(); ++i) {
      EXPECT_EQ(lignes[i].rfind(i <= 6 ? a : b, 0), 0u) << lignes[i];
      EXPECT_EQ(std::count(lignes[i].begin(), lignes[i].end(), ','), 7) << lignes[i];
    }
    if (premiere.empty()) premiere = r.out;
    EXPECT_EQ(r.out, premiere);
  }
  const std::string exemple = (Variable("GVX_EXAMPLES") / "quarry_blast_1024hz.gvx").string();
  if (fs::exists(exemple)) {
    const auto air = Lance("check", {"--standard", "30cfr816.67-airblast", "--microphone", "2", "--points", exemple});
    EXPECT_EQ(air.status, 3) << air.err;  // 141 dB over 133
    EXPECT_EQ(air.out, "record,rule,channel,frequency_hz,velocity_mm_s,allowed_mm_s,ratio,time_s\n");
  }
  for (const char* format : {"--csv", "--json"}) {
    const auto r = Lance("check", {"--standard", "fr1994", "--points", format, a});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--points does not combine with --csv or --json"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}
