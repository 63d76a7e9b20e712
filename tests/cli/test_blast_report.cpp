// gvx report --blast and --season: what is refused before anything is
// written, and what a record or a row that cannot be used leaves reported.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using gvxtest::Noms;
using gvxtest::Variable;

class BlastReport : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = Variable("GVX_BIN").string();
    // The report subcommand is looked for as gvx-report beside the binary, so a build without it
    // skips these tests instead of failing them.
    if (bin_.empty() || !fs::exists(bin_)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    if (!fs::exists(fs::path(bin_).parent_path() / "gvx-report")) GTEST_SKIP() << "gvx report not built";
    std::string pattern = (fs::temp_directory_path() / "gvx-blast-report-XXXXXX").string();
    // mkdtemp creates the directory and rewrites the XXXXXX in the writable buffer of pattern,
    // which is why pattern is a non-const string.
    root_ = ::mkdtemp(pattern.data());
    const fs::path examples = Variable("GVX_EXAMPLES");
    for (const char* name : {"quarry_blast_1024hz.gvx", "single_charge_1024hz.gvx", "tunnel_blast_accel_4096hz.gvx"})
      fs::copy_file(examples / name, root_ / name);
    // broken.gvx holds text that is not a record; the tests give it wherever an unreadable record
    // is wanted.
    Write("broken.gvx", "not a record\n");
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown; root_ stays
    // empty when SetUp skipped before mkdtemp.
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(root_ / name, std::ios::binary) << text;
    return (root_ / name).string();
  }
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  gvxtest::ProgramRun Report(const std::vector<std::string>& args) {
    // LC_ALL=C keeps the program's messages in the C locale, so the substrings the tests look for
    // in run.err do not depend on the host's language.
    return gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin_) + " report", args, root_);
  }
  // The pages of a PDF written.
  int Pages(const std::string& name) const {
    const std::string pdf = gvxtest::FileText(root_ / name);
    int pages = 0;
    // Every "/Type /Page" counts except where it is really "/Type /Pages", the 12-character
    // page-tree entry; searching again from at + 1 moves past the current match. For example
    // "/Type /Pages … /Type /Page … /Type /Page" gives 2.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pages;
  }

  std::string bin_;
  fs::path root_;
};

// Bad usage: status 2, a reason, and no file written or replaced.
TEST_F(BlastReport, RefusedBeforeAnythingIsWritten) {
  const std::string quarry = At("quarry_blast_1024hz.gvx"), out = At("out.pdf");
  const std::string season = Write("season.csv", "file,distance_m,charge_kg\nquarry_blast_1024hz.gvx,220,45\n");
  const std::string noRecords = Write("given.csv", "file,distance_m,charge_kg,ppv_mm_s\n,120,30,11.2\n,400,80,2.6\n");
  const std::string noColumn = Write("nocharge.csv", "file,distance_m\nquarry_blast_1024hz.gvx,220\n");
  // Only the names are compared, so a file replaced under the same name would not show here; the
  // final comparison of the quarry record's bytes covers the case whose --pdf names that record.
  const auto before = Noms(root_);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--blast", "--standard", "din9999", quarry, "--pdf", out}, "no rule named 'din9999'"},
      {{"--blast", "--paper", "a5", quarry, "--pdf", out}, "unknown paper size 'a5'"},
      {{"--blast", quarry}, "--pdf is required"},
      {{"--blast", "--pdf", out}, "no record given"},
      {{"--blast", "--distance", "-3", quarry, "--pdf", out}, "--distance needs a number above 0"},
      {{"--blast", "--law", "1000", quarry, "--pdf", out}, "--law needs K,BETA"},
      {{"--blast", quarry, "--pdf", quarry}, "is the same file as the record"},
      {{"--blast", "--table", season, quarry, "--pdf", season}, "is the same file as the table"},
      {{"--blast", "--standard", "30cfr816.67-airblast", quarry, "--pdf", out}, "needs --microphone"},
      {{"--season", season, "--standard", "fr1994", "--paper", "legal", "--pdf", out}, "unknown paper size"},
      {{"--season", season, "--standard", "nope", "--pdf", out}, "no rule named 'nope'"},
      {{"--season", season, "--pdf", out}, "no rule given"},
      {{"--season", noRecords, "--standard", "fr1994", "--pdf", out}, "the table names no record"},
      {{"--season", noColumn, "--standard", "fr1994", "--pdf", out}, "no charge_kg column"},
      {{"--season", At("missing.csv"), "--standard", "fr1994", "--pdf", out}, "missing.csv"},
      {{"--season", season, "--standard", "fr1994", "--pdf", season}, "is the same file as the table"},
      {{"--season", season, "--standard", "fr1994", "--pdf", quarry}, "is the same file as the record of line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto run = Report(c.args);
    // Every refusal in the table must give status 2, whatever the message.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Noms(root_), before);
  EXPECT_EQ(gvxtest::FileText(quarry), gvxtest::FileText(Variable("GVX_EXAMPLES") / "quarry_blast_1024hz.gvx"));
}

// A record that cannot be read is named; the others are reported (status 1).
TEST_F(BlastReport, ARecordThatCannotBeReadLeavesTheOthersReported) {
  const std::vector<std::string> good = {At("quarry_blast_1024hz.gvx"), At("tunnel_blast_accel_4096hz.gvx")};
  // This run with only the two readable records is the reference whose page count the mixed run
  // must match.
  auto run = Report({"--blast", "--standard", "din4150-3-line1,as2187.2-airblast", good[0], good[1], "--pdf",
                     At("good.pdf")});
  ASSERT_EQ(run.status, 0) << run.err;
  run = Report({"--blast", "--standard", "din4150-3-line1,as2187.2-airblast", good[0], At("broken.gvx"),
                At("absent.gvx"), good[1], "--pdf", At("some.pdf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("broken.gvx"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("absent.gvx"), std::string::npos) << run.err;
  // Equal page counts show that broken.gvx and absent.gvx add no page, while both readable records
  // are still reported.
  EXPECT_EQ(Pages("some.pdf"), Pages("good.pdf"));
  EXPECT_GE(Pages("good.pdf"), 2);
  // None readable: nothing written.
  run = Report({"--blast", At("broken.gvx"), "--pdf", At("none.pdf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(At("none.pdf")));
}

// Rows that cannot be used are named with their lines, and the season is
// still reported with them (status 1); a blast the table gives without a
// record is no problem.
TEST_F(BlastReport, BadRowsAreNamedAndTheSeasonStillReported) {
  const std::string good = Write("good.csv",
                                 "file,distance_m,charge_kg,location,instrument,notes,ppv_mm_s\n"
                                 "quarry_blast_1024hz.gvx,220,45,North wall,GV-4,,\n"
                                 "single_charge_1024hz.gvx,180,25,Farm,,first shot,\n"
                                 ",120,30,Farm,,,11.2\n");
  const std::string bad = Write("bad.csv",
                                "file,distance_m,charge_kg,ppv_mm_s,location\n"
                                "quarry_blast_1024hz.gvx,220,45,,North wall\n"
                                "broken.gvx,300,50,,Church\n"
                                "single_charge_1024hz.gvx,180,,,Farm\n"
                                "absent.gvx,250,40,,Farm\n"
                                ",120,30,11.2,Farm\n");
  const std::vector<std::string> rules = {"--standard", "din4150-3-line1,fr1994,as2187.2-comfort"};
  // The rules go after the table and output options, so each run differs only in the table, the
  // PDF name and the -j value.
  auto args = [&](const std::string& table, const std::string& out, const char* jobs) {
    std::vector<std::string> a = {"--season", table, "-j", jobs, "--pdf", At(out)};
    a.insert(a.end(), rules.begin(), rules.end());
    return a;
  };
  auto run = Report(args(good, "good.pdf", "2"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The same bytes whatever the number of worker processes.
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  std::vector<std::string> bytes;
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    run = Report(args(bad, "bad.pdf", jobs));
    bytes.push_back(gvxtest::FileText(root_ / "bad.pdf"));
    EXPECT_EQ(run.status, 1);
    for (const char* named : {"line 3: ", "broken.gvx", "line 4: ", "charge_kg", "line 5: ", "absent.gvx"})
      EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err;
    // The usable rows must not be named on standard error.
    EXPECT_EQ(run.err.find("line 2"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("line 6"), std::string::npos) << run.err;
    // One record reported of four: the season's pages and its one blast's.
    EXPECT_GE(Pages("bad.pdf"), 2);
    // good.pdf reports two records where bad.pdf reports one, so it must have more pages.
    EXPECT_LT(Pages("bad.pdf"), Pages("good.pdf"));
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_EQ(bytes[0], bytes[1]);
}

}  // namespace
