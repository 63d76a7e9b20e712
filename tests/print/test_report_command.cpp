// gvx report: one A4 portrait page per view kind, options checked before
// anything is written, and no PDF (not even a temporary one) after a failure.
#ifdef GVX_HAVE_PRINT_QT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QtPrintSupport.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"

using namespace gvx::test;
namespace fs = std::filesystem;

namespace {

// Collects the entry names of one folder, not its subfolders, so that a folder's contents can be
// compared before and after a run, or checked for leftovers.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> r;
  for (const auto& e : fs::directory_iterator(dir)) r.insert(e.path().filename().string());
  return r;
}

// Runs the gvx binary named by GVX_BIN with its report command, on example records from
// GVX_EXAMPLES; each test is skipped when either is missing.
class GvxReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* b = std::getenv("GVX_BIN");
    if (!b || !fs::exists(b)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
    bin = b;
    const char* e = std::getenv("GVX_EXAMPLES");
    // An unset GVX_EXAMPLES leaves the path empty, so the check below looks for the record
    // relative to the working directory.
    examples = e ? e : "";
    if (!fs::exists(examples / "quarry_blast_1024hz.gvx")) GTEST_SKIP() << "example records not found (GVX_EXAMPLES)";
  }

  gvxtest::ProgramRun Run(const std::vector<std::string>& args) {
    // Each run uses the C locale and the quoted binary path with "report", then the given
    // arguments, and works inside the scratch folder.
    return gvxtest::RunProgram("LC_ALL=C " + gvxtest::ShellQuote(bin) + " report", args, scratch.path());
  }
  std::string Example(const char* name) const { return (examples / name).string(); }
  // Creates the output folder first, so the PDF's folder exists; every test writes under it, which
  // lets the emptiness checks below see any stray file.
  std::string Output(const std::string& name) {
    fs::create_directories(scratch / "sortie");
    return (scratch / "sortie" / name).string();
  }

  Scratch scratch;
  std::string bin;
  fs::path examples;
};

}  // namespace

TEST_F(GvxReport, OnePortraitA4PagePerViewKind) {
  const auto before = Names(examples);
  // All eight view kinds get the same arguments, including --simulate, so the simulated view has
  // its sequence.
  for (const char* view : {"raw", "vf", "spectrum", "weighted", "filtered", "acceleration", "displacement", "simulated"}) {
    SCOPED_TRACE(view);
    const std::string pdf = Output(std::string(view) + ".pdf");
    const auto r = Run({Example("quarry_blast_1024hz.gvx"), "--view", view, "--pdf", pdf, "--out",
                        (scratch / "sortie").string(), "--simulate", Example("sequence.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(PdfInfo(pdf, scratch), (std::pair<std::string, std::string>{"1", "595 x 842 pts (A4)"}));
    // The frame 1 cm from the paper's left edge (zero margins): pixel 39 at 100 dpi.
    const Grey g = Rasterise(pdf, 100, scratch);
    // A4 is 21 cm wide: 21 / 2.54 * 100 = 826.8, hence 827 pixels at 100 dpi.
    ASSERT_EQ(g.w, 827);
    // 1 cm at 100 dpi is 39.4 pixels, so the frame's line darkens pixel 39, while pixel 30 stays
    // white paper.
    EXPECT_LT(g.darkest(39, 600, 1), 100);
    EXPECT_GT(g.darkest(30, 600, 1), 200);
  }
  // The example folder must end as it began, since every output was sent to --out.
  EXPECT_EQ(Names(examples), before);  // the commands' files went into --out
  // Nothing named with ".pdf." in the middle may stay beside the finished PDFs.
  for (const auto& n : Names(scratch / "sortie")) EXPECT_EQ(n.find(".pdf."), std::string::npos) << n;
}

TEST_F(GvxReport, MemoTimeWindowAndResolution) {
  const fs::path memo = scratch / "memo.txt";
  // Only two CRLF-ended lines, fewer than the five a memo may give, so the later memo lines are
  // printed empty.
  std::ofstream(memo) << "Sensor Location : north gate\r\nDistance : 120 m\r\n";
  const std::string pdf = Output("r.pdf");
  // "--" ends the options, so the record path after it is taken as the record.
  const auto r = Run({"--view", "raw", "--pdf", pdf, "--memo", memo.string(), "--tmin", "0.5", "--tmax", "2",
                      "--dpi", "300", "--", Example("quarry_blast_1024hz.gvx")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PdfInfo(pdf, scratch).first, "1");
  // pdftotext writes the page's text to standard output, given as "-".
  const auto text = gvxtest::RunProgram("pdftotext", {pdf, "-"}, scratch.path()).out;
  EXPECT_NE(text.find("Sensor Location : north gate"), std::string::npos) << text;
  EXPECT_NE(text.find("Distance : 120 m"), std::string::npos);
  EXPECT_EQ(text.find("Single Charge"), std::string::npos);  // fewer lines: the others print empty
  // The window from 0.5 to 2 s shows up as the time labels "0.5 s" and "2.0 s".
  EXPECT_NE(text.find("0.5 s"), std::string::npos);
  EXPECT_NE(text.find("2.0 s"), std::string::npos);
}

TEST_F(GvxReport, BadOptionsWriteNothing) {
  const std::string rec = Example("quarry_blast_1024hz.gvx");
  const std::string pdf = Output("x.pdf");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Each case gives arguments, exit status and a piece of the error message: 2 for options
  // refused, 1 for files that cannot be read.
  const std::vector<Case> cases = {
      {{rec, "--pdf", pdf}, 2, "--view is required"},
      {{rec, "--view", "raw"}, 2, "--pdf is required"},
      {{rec, "--view", "sideways", "--pdf", pdf}, 2, "unknown view 'sideways'"},
      {{rec, "--view", "simulated", "--pdf", pdf}, 2, "the simulated view needs --simulate SEQUENCE"},
      {{rec, "--view", "raw", "--pdf", pdf, "--tmin", "soon"}, 2, "--tmin needs a time in seconds"},
      {{rec, "--view", "filtered", "--pdf", pdf, "--filter", "1", "high"}, 2, "--filter needs LOW and HIGH"},
      {{rec, "--view", "raw", "--pdf", pdf, "--dpi", "20"}, 2, "--dpi needs 72 to 4800"},
      {{rec, "--view", "raw", "--pdf", pdf, "--out", (scratch / "none").string()}, 2, "is not a folder"},
      {{rec, "--view", "raw", "--pdf", (scratch / "none" / "x.pdf").string()}, 2, "does not exist"},
      {{rec, "--view", "raw", "--pdf", scratch.path().string()}, 2, "is a folder"},
      {{rec, "--view", "raw", "--pdf", pdf, "--bogus"}, 2, "unknown option '--bogus'"},
      {{rec, "--view", "weighted", "--pdf", pdf, "--out", (scratch / "sortie").string(), "--tmin", "2", "--tmax", "1"},
       2, "the time window 2 to 1 s does not end after it starts"},
      {{rec, "--view", "weighted", "--pdf", pdf, "--out", (scratch / "sortie").string(), "--tmin", "9"}, 2,
       "lies outside the record (0 to 4.000 s)"},
      {{rec, "--view", "raw", "--pdf", pdf, "--memo", (scratch / "nomemo").string()}, 1, "the memo file cannot be read"},
      // Refused at once, never read into memory.
      {{rec, "--view", "raw", "--pdf", pdf, "--memo", "/dev/zero"}, 1, "\"/dev/zero\": not a regular file"},
      {{(scratch / "absent.gvx").string(), "--view", "raw", "--pdf", pdf}, 1, "absent.gvx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The output folder was created empty above, so any PDF or temporary file a failing run left
    // would show here.
    EXPECT_TRUE(Names(scratch / "sortie").empty());  // neither the PDF nor a temporary file
  }
}

// A file already at the PDF path must come through failed runs untouched.
TEST_F(GvxReport, FailureKeepsTheEarlierReport) {
  const std::string pdf = Output("r.pdf");
  std::ofstream(pdf) << "earlier report";
  // 1e400 is beyond the range of a double; only a nonzero status is required here.
  const auto r = Run({Example("quarry_blast_1024hz.gvx"), "--view", "raw", "--pdf", pdf, "--tmax", "1e400"});
  EXPECT_NE(r.status, 0);
  const auto r2 = Run({(scratch / "absent.gvx").string(), "--view", "raw", "--pdf", pdf});
  EXPECT_EQ(r2.status, 1);
  EXPECT_NE(r2.err.find("absent.gvx"), std::string::npos) << r2.err;
  EXPECT_EQ(gvxtest::FileText(pdf), "earlier report");
  // Besides the earlier PDF, no other file appears in the output folder.
  EXPECT_EQ(Names(scratch / "sortie"), (std::set<std::string>{"r.pdf"}));
}
#endif

// The compliance chart on one A4 page, its verdict in the words gvx check prints.
TEST_F(GvxReport, ComplianceChartPage) {
  const std::string pdf = Output("c.pdf");
  const auto r = Run({Example("quarry_blast_1024hz.gvx"), "--view", "compliance", "--standard", "din4150-3-line2",
                      "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PdfInfo(pdf, scratch), (std::pair<std::string, std::string>{"1", "595 x 842 pts (A4)"}));
  // gvx check on the same record and standard gives the verdict that the page must contain.
  const auto check = gvxtest::RunProgram(
      "LC_ALL=C " + gvxtest::ShellQuote(bin) + " check",
      {"--standard", "din4150-3-line2", Example("quarry_blast_1024hz.gvx")}, scratch.path());
  // Collapses every run of whitespace into one space, e.g. "a  b\n c" becomes "a b c", so the PDF
  // text and the check output compare despite different line breaks and spacing.
  auto closedUp = [](const std::string& s) {
    std::istringstream in(s);
    std::string w, out;
    while (in >> w) out += (out.empty() ? "" : " ") + w;
    return out;
  };
  const auto lines = gvxtest::Lignes(check.out);
  // The second line of check's output is the one looked for in the page text.
  ASSERT_GE(lines.size(), 2u) << check.err;
  const std::string text = closedUp(gvxtest::RunProgram("pdftotext", {pdf, "-"}, scratch.path()).out);
  EXPECT_NE(text.find("Compliance chart: din4150-3-line2"), std::string::npos) << text;
  EXPECT_NE(text.find(closedUp(lines[1])), std::string::npos) << closedUp(lines[1]) << "\n" << text;
}
