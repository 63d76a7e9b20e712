// The report's PDF: pages written as they are made, the same bytes from run
// to run under SOURCE_DATE_EPOCH, texts a reader can extract.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <regex>
#include <string>

#include "blastreport/BlastPages.h"
#include "print/PdfFileJob.h"
#include "print/QtPrintSupport.h"
#include "support/RunProgram.h"
#include "support/TestFiles.h"
#include "tests/blastreport/BlastPagesSupport.h"

#ifdef GVX_HAVE_PRINT_QT
namespace gvx::test {
namespace {

using blastreport::Paper;

TEST(PdfDate, OfSourceDateEpoch) {
  const struct {
    const char* value;
    const char* date;
  } cases[] = {{"0", "D:19700101000000"},         {"1700000000", "D:20231114221320"},
               {"253402300799", "D:99991231235959"}, {"253402300800", ""},
               {"", ""},  {"-1", ""}, {"12x", ""}, {" 12", ""}, {"99999999999999999999", ""}};
  for (const auto& c : cases) EXPECT_EQ(PdfDateOfEpoch(c.value), c.date) << c.value;
  EXPECT_EQ(PdfDateOfEpoch(nullptr), "");
}

class ReportPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    LoadRingingRecord();
  }
  // A season of three blasts and one record's pages, in one file.
  void Write(const std::filesystem::path& path, Paper paper) {
    blastreport::SeasonReport season;
    season.table = "blasts.csv";
    season.rules = {standards::FindRule("din4150-3-line2")};
    for (int k = 0; k < 3; ++k) {
      blastreport::SummaryRow row;
      row.line = k + 2;
      row.file = "blast" + std::to_string(k) + ".gvx";
      row.report = HandReport({"din4150-3-line2"});
      season.rows.push_back(row);
    }
    season.noLaw = "No site law: fewer than 3 events with a distance and a charge.";
    const blastreport::RecordReport report = HandReport({"din4150-3-line2", "bs7385-2-line2"});
    blastreport::PageNumbers numbers{1, blastreport::SeasonPageCount(season, paper) +
                                            blastreport::BlastPageCount(report)};
    PdfFileJob job({.path = path.string(),
                    .paper = paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4,
                    .title = "Blast vibration report"});
    blastreport::DrawSeasonPages(job, season, paper, numbers);
    blastreport::DrawBlastPages(job, false, report, paper, numbers);
    job.End();
  }
  Scratch scratch;
};

// Two runs of gvx, each its own process (Qt's hash seed differs between
// processes), give the same bytes under SOURCE_DATE_EPOCH, in any time zone.
TEST_F(ReportPdf, SameBytesFromRunToRunUnderSourceDateEpoch) {
  const std::string bin = gvxtest::Variable("GVX_BIN").string();
  const std::filesystem::path examples = gvxtest::Variable("GVX_EXAMPLES");
  if (bin.empty() || !std::filesystem::exists(bin)) GTEST_SKIP() << "gvx binary not found (GVX_BIN)";
  const auto run = [&](const char* zone, const std::string& out) {
    return gvxtest::RunProgram(std::string("TZ=") + zone + " SOURCE_DATE_EPOCH=1700000000 " + gvxtest::ShellQuote(bin),
                               {"report", "--blast", "--standard", "din4150-3-line2,30cfr816.67-airblast",
                                "--microphone", "2", (examples / "quarry_blast_1024hz.gvx").string(),
                                (examples / "tunnel_blast_accel_4096hz.gvx").string(), "--pdf", out},
                               scratch.path())
        .status;
  };
  ASSERT_EQ(run("UTC", (scratch / "a.pdf").string()), 0);
  const std::string a = gvxtest::FileText(scratch / "a.pdf");
  ASSERT_FALSE(a.empty());
  // The seed decides the order of the two fonts: an unfixed one shows within a few runs.
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(run("UTC", (scratch / "b.pdf").string()), 0);
    EXPECT_EQ(a, gvxtest::FileText(scratch / "b.pdf")) << k;
  }
  ASSERT_EQ(run("Europe/Paris", (scratch / "c.pdf").string()), 0);
  EXPECT_NE(a.find("/CreationDate (D:20231114221320Z)"), std::string::npos);
  // Another zone's offset is replaced by one of the same length: the offsets of the file stay right.
  const std::string c = gvxtest::FileText(scratch / "c.pdf");
  EXPECT_NE(c.find("/CreationDate (D:20231114221320+00'00')"), std::string::npos);
  const auto info = gvxtest::RunProgram("pdfinfo", {(scratch / "c.pdf").string()}, scratch.path());
  EXPECT_EQ(info.err.find("rror"), std::string::npos) << info.err;
  EXPECT_NE(info.out.find("Tue Nov 14 22:13:20 2023 UTC"), std::string::npos) << info.out;
}

// Texts a reader can select, in fonts the file carries.
TEST_F(ReportPdf, TextsExtractableFontsEmbedded) {
  Write(scratch / "a.pdf", Paper::A4);
  const auto info = gvxtest::RunProgram("pdfinfo", {(scratch / "a.pdf").string()}, scratch.path());
  EXPECT_EQ(info.err.find("rror"), std::string::npos) << info.err;
  EXPECT_EQ(PdfInfo(scratch / "a.pdf", scratch).first, "3");
  const auto text = gvxtest::RunProgram("pdftotext", {(scratch / "a.pdf").string(), "-"}, scratch.path()).out;
  for (const char* s : {"Blast vibration report", "page 1 of 3", "page 3 of 3", "North wall, house 12",
                        "din4150-3-line2", "Verdicts"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  const auto fonts = gvxtest::RunProgram("pdffonts", {(scratch / "a.pdf").string()}, scratch.path()).out;
  // Every font embedded.
  const std::regex font("TrueType +Identity-H +(yes|no) "), embedded("TrueType +Identity-H +yes ");
  const auto count = [&](const std::regex& r) {
    return std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), r), std::sregex_iterator());
  };
  EXPECT_GT(count(font), 0);
  EXPECT_EQ(count(embedded), count(font)) << fonts;
}

TEST_F(ReportPdf, LetterPagesAndAFailedWriteKeepsTheFile) {
  Write(scratch / "letter.pdf", Paper::Letter);
  EXPECT_EQ(PdfInfo(scratch / "letter.pdf", scratch).second.rfind("612 x 792 pts", 0), 0u);
  // An abandoned job leaves the earlier file whole and no temporary beside it.
  const std::string before = gvxtest::FileText(scratch / "letter.pdf");
  {
    PdfFileJob job({.path = (scratch / "letter.pdf").string()});
    job.Begin();
    job.NewPage();
  }
  EXPECT_EQ(gvxtest::FileText(scratch / "letter.pdf"), before);
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(scratch.path())) ++files;
  EXPECT_EQ(files, 1u + (std::filesystem::exists(scratch / ".out") ? 2u : 0u));
  EXPECT_THROW(PdfFileJob({.path = (scratch / "missing" / "x.pdf").string()}).Begin(), FileError);
}

}  // namespace
}  // namespace gvx::test
#endif
