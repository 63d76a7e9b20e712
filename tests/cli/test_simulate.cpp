// gvx simulate: bad input refused before anything is written, the same
// numbers whatever -j, and the JSON's keys.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Value of an environment variable as a path. A variable that is unset and one set but empty both
// give an empty path.
fs::path Environment(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v ? fs::path(v) : fs::path();
}

// File names directly inside d, not recursive. Equal sets before and after a run show that it
// created or removed nothing there.
std::set<std::string> Names(const fs::path& d) {
  std::set<std::string> s;
  for (const auto& e : fs::directory_iterator(d)) s.insert(e.path().filename().string());
  return s;
}

// Each test runs gvx simulate from a fresh temporary folder holding copies of three examples and
// two hand-made sequences. Relative names therefore work, and any file a run writes lands there.
// Unlike the render fixture, GVX_BIN has no fallback.
class GvxSimulate : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = Environment("GVX_BIN").string();
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    std::string pattern = (fs::temp_directory_path() / "gvx-simulate-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    const fs::path examples = Environment("GVX_EXAMPLES");
    for (const char* name : {"single_charge_1024hz.gvx", "tunnel_blast_accel_4096hz.gvx", "sequence.txt"})
      fs::copy_file(examples / name, root_ / name);
    // empty.txt holds only the header line, and ended.txt holds two holes. The cases below expect
    // both to be refused with "holds no firing time".
    std::ofstream(root_ / "empty.txt") << "Hole;Firing time\n";
    std::ofstream(root_ / "ended.txt") << "Hole;Firing time\n1;-1\n2;30\n";
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  gvxtest::ProgramRun Run(const std::vector<std::string>& args) {
    // cd makes relative names resolve in root_, and LC_ALL=C fixes the decimal point in messages.
    // timeout -s KILL 60 ends a run that hangs, so it fails its checks instead of stalling the
    // suite.
    return gvxtest::RunProgram("cd " + gvxtest::ShellQuote(root_.string()) + " && LC_ALL=C timeout -s KILL 60 " +
                                   gvxtest::ShellQuote(bin_) + " simulate",
                               args, root_);
  }
  std::string bin_;
  fs::path root_;
};

TEST_F(GvxSimulate, BadInputIsRefusedAndNothingWritten) {
  const std::string sig = "single_charge_1024hz.gvx", seq = "sequence.txt";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 1 marks a file that is missing or whose content is refused, and 2 marks a bad option or
  // argument. For the work bound, 0:9999:1 is 10000 delays, and times 10000000 trials that makes
  // 1e11. 0:100:0.1 is 1001 delays, and times 9991 that makes 10000991, just past 10000000. For
  // the scatter limit, 8091 samples at 1024 Hz end at 8091 / 1024 s = 7901.37 ms.
  const std::vector<Case> cases = {
      {{"tunnel_blast_accel_4096hz.gvx", "--sequence", seq}, 1, "equipment 106"},
      {{sig, "--sequence", "empty.txt"}, 1, "empty.txt: the firing sequence holds no firing time"},
      {{sig, "--sequence", "ended.txt"}, 1, "holds no firing time"},
      {{sig, "--sequence", "missing.txt"}, 1, "missing.txt"},
      {{"missing.gvx", "--sequence", seq}, 1, "missing.gvx"},
      {{sig, "--sequence", seq, "--trials", "0"}, 2, "--trials needs a whole number from 1"},
      {{sig, "--sequence", seq, "--trials", "2.5"}, 2, "--trials needs"},
      {{sig, "--sequence", seq, "--scatter-ms", "-1"}, 2, "--scatter-ms needs a number of milliseconds, 0 or more"},
      {{sig, "--sequence", seq, "--scatter-ms", "nan"}, 2, "--scatter-ms needs"},
      {{sig, "--sequence", seq, "--delay-scan", "5:10:0"}, 2, "--delay-scan needs a STEP above 0"},
      {{sig, "--sequence", seq, "--delay-scan", "5:10:-1"}, 2, "--delay-scan needs a STEP above 0"},
      {{sig, "--sequence", seq, "--delay-scan", "10:5:1"}, 2, "--delay-scan needs FROM no later than TO"},
      {{sig, "--sequence", seq, "--delay-scan", "5:10"}, 2, "--delay-scan needs FROM:TO:STEP"},
      {{sig, "--sequence", seq, "--limit", "0"}, 2, "--limit needs a peak velocity above 0"},
      {{sig, "--sequence", seq, "--seed", "-1"}, 2, "--seed needs a whole number"},
      {{sig, "--sequence", seq, "-j", "0"}, 2, "-j needs"},
      {{sig}, 2, "no firing sequence given"},
      {{"--sequence", seq}, 2, "no signature record given"},
      {{sig, sig, "--sequence", seq}, 2, "one signature record at a time"},
      {{sig, "--sequence", seq, "--frobnicate"}, 2, "unknown option '--frobnicate'"},
      // Work beyond the bound, whatever the order of the options.
      {{sig, "--sequence", seq, "--trials", "10000000", "--delay-scan", "0:9999:1"}, 2,
       "10000000 trials at each of 10000 delays make 100000000000 trials; a scan runs at most 10000000"},
      {{sig, "--sequence", seq, "--delay-scan", "0:100:0.1", "--trials", "9991"}, 2,
       "9991 trials at each of 1001 delays make 10000991 trials"},
      // Holes that would fire past the samples the peaks examine (8091 of 8192 at 1024 Hz).
      {{sig, "--sequence", seq, "--scatter-ms", "1e9"}, 2,
       "single_charge_1024hz.gvx: the last hole fires at 200.20 ms, and three standard deviations of scatter "
       "(3000000000.00 ms) later is past 7901.37 ms"},
      {{sig, "--sequence", seq, "--scatter-ms", "2", "--delay-scan", "10:2000:10"}, 2,
       "at the scan's largest delay, 2000.00 ms, the last hole fires at 16000.00 ms"},
      // Each velocity is a number, but not the sum of the sequence's 9 holes.
      {{"huge.gvx", "--sequence", seq}, 1,
       "huge.gvx: the record's velocity factor is 1e+305 (sensitivity \"1e305\" on line 7): the sum of 9 holes' "
       "velocities is not a finite number"},
  };
  {
    std::ifstream in(root_ / sig, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t line7 = text.find("0.0625");
    ASSERT_NE(line7, std::string::npos);
    std::ofstream(root_ / "huge.gvx", std::ios::binary) << text.replace(line7, 6, "1e305");
  }
  // Taken after huge.gvx exists, so only files written by the runs would change it.
  const std::set<std::string> before = Names(root_);
  for (const Case& c : cases) {
    const gvxtest::ProgramRun r = Run(c.args);
    // The printed arguments tell which case failed.
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << what << "\n" << r.err;
    // A refused run prints nothing on stdout.
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(Names(root_), before) << what;
  }
}

// Seed 42 run with 1, 2 and 5 threads must print byte-identical JSON. The first output is kept as
// the reference.
TEST_F(GvxSimulate, SameSeedSameNumbersWhateverTheThreads) {
  const std::vector<std::string> common = {"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--scatter-ms",
                                           "1.5", "--trials", "120", "--seed", "42", "--limit", "5.2",
                                           "--delay-scan", "10:30:10", "--json"};
  std::string first;
  for (const char* j : {"1", "2", "5"}) {
    std::vector<std::string> args = common;
    args.insert(args.end(), {"-j", j});
    const gvxtest::ProgramRun r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (first.empty())
      first = r.out;
    else
      EXPECT_EQ(r.out, first) << "-j " << j;
  }
  const nlohmann::json j = nlohmann::json::parse(first);
  std::set<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.insert(k);
  // Exactly these eight top-level keys, no more and no fewer.
  EXPECT_EQ(keys, (std::set<std::string>{"trials", "trials_with_holes_outside", "ppv_mm_s", "vector_sum_mm_s",
                                         "channels", "over_limit_percent", "delay_scan", "best_delay_ms"}));
  EXPECT_EQ(j["trials"], 120);
  // Each of the three channels reports four numeric statistics.
  for (const char* c : {"radial", "transverse", "vertical"})
    for (const char* p : {"p5", "p50", "p95", "max"}) EXPECT_TRUE(j["channels"][c][p].is_number()) << c << p;
  const auto& s = j["ppv_mm_s"];
  // The percentiles must not decrease: p5 <= p50 <= p95 <= max.
  EXPECT_LE(s["p5"], s["p50"]);
  EXPECT_LE(s["p50"], s["p95"]);
  EXPECT_LE(s["p95"], s["max"]);
  const auto& share = j["over_limit_percent"];
  // The over-limit share lies within its low and high bounds.
  EXPECT_LE(share["low"], share["value"]);
  EXPECT_LE(share["value"], share["high"]);
  // 10:30:10 gives the delays 10, 20 and 30, so there are three rows and the last is at 30 ms.
  ASSERT_EQ(j["delay_scan"].size(), 3u);
  EXPECT_EQ(j["delay_scan"][2]["delay_ms"], 30.0);
  // Another seed, other draws.
  std::vector<std::string> other = common;
  // Index 8 of common is the seed's value "42". With "43" the output must differ.
  other[8] = "43";
  EXPECT_NE(Run(other).out, first);
}

TEST_F(GvxSimulate, TrialsThatLostAHoleAreCountedAndDelaysPrintShort) {
  // 2.5 s of scatter keeps three standard deviations inside the record, but
  // a few trials still fire a hole past its end.
  const gvxtest::ProgramRun lost = Run({"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--scatter-ms",
                                        "2500", "--trials", "300", "--json"});
  ASSERT_EQ(lost.status, 0) << lost.err;
  const int64_t count = nlohmann::json::parse(lost.out)["trials_with_holes_outside"].get<int64_t>();
  // With 300 trials, some trials lost a hole but not all of them.
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 300);
  // rfind(..., 0) == 0 requires stderr to start with this line. Sample 8091 is the 7901.37 ms
  // bound at 1024 Hz.
  EXPECT_EQ(lost.err.rfind("gvx simulate: " + std::to_string(count) +
                               " of 300 trials lost a hole outside the record: scattered after sample 8091",
                           0),
            0u)
      << lost.err;

  // Delays in their shortest form, and no word when no hole was lost.
  const gvxtest::ProgramRun scan = Run({"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--scatter-ms",
                                        "1", "--trials", "3", "--delay-scan", "10:40:0.3", "--json"});
  ASSERT_EQ(scan.status, 0) << scan.err;
  EXPECT_EQ(scan.err, "");
  // 10:40:0.3 gives 10 + k × 0.3 for k = 0 to 100, so there are 101 rows. k = 77 gives 33.1, which
  // must print just so. No row may show a long run of 0s or 9s such as 33.09999999999999.
  EXPECT_NE(scan.out.find("{\"delay_ms\":33.1,"), std::string::npos) << scan.out;
  EXPECT_EQ(scan.out.find("0000000"), std::string::npos) << scan.out;
  EXPECT_EQ(scan.out.find("9999999"), std::string::npos) << scan.out;
  const nlohmann::json j = nlohmann::json::parse(scan.out);
  EXPECT_EQ(j["trials_with_holes_outside"], 0);
  ASSERT_EQ(j["delay_scan"].size(), 101u);
  // No hole is lost in any trial, either overall or at any delay of the scan.
  for (const auto& row : j["delay_scan"]) EXPECT_EQ(row["trials_with_holes_outside"], 0);
}

// Without --scatter-ms, every trial fires at the same delays. So the 5th percentile equals the
// maximum, which must be above 0.
TEST_F(GvxSimulate, NoScatterGivesOnePeakForEveryTrial) {
  const gvxtest::ProgramRun r = Run({"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--trials", "5", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json s = nlohmann::json::parse(r.out)["ppv_mm_s"];
  EXPECT_EQ(s["p5"], s["max"]);
  EXPECT_GT(s["max"].get<double>(), 0);
}

TEST_F(GvxSimulate, ChartsAsImageAndPage) {
  // One run without a delay scan and one with it; the empty string skips the --delay-scan option.
  for (const char* scan : {"", "5:30:5"}) {
    std::vector<std::string> args = {"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--scatter-ms", "1",
                                     "--trials", "50", "--png", "chart.png", "--pdf", "chart.pdf"};
    if (*scan) args.insert(args.end(), {"--delay-scan", scan});
    const gvxtest::ProgramRun r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Delay scatter of 9 holes"), std::string::npos) << r.out;
    const std::string png = gvxtest::FileText(root_ / "chart.png"), pdf = gvxtest::FileText(root_ / "chart.pdf");
    // Each file must open with its format's signature: the 8-byte PNG signature and "%PDF-".
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << scan;
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << scan;
    // "/Count 1" in the PDF's page tree means the document has one page.
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos) << "one page";
  }
  // Never over an input: refused before anything is read.
  const std::string record = gvxtest::FileText(root_ / "single_charge_1024hz.gvx");
  // A --png naming the input record is refused with status 2, and the record's bytes stay the
  // same.
  const gvxtest::ProgramRun r =
      Run({"single_charge_1024hz.gvx", "--sequence", "sequence.txt", "--png", "single_charge_1024hz.gvx"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(gvxtest::FileText(root_ / "single_charge_1024hz.gvx"), record);
}

}  // namespace
