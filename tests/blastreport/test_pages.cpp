// The blast report's pages on recording canvases: what a missing detail
// prints, the summary table across page breaks, the page numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/PageSheet.h"
#include "print/PageScale.h"
#include "tests/blastreport/BlastPagesSupport.h"

namespace gvx::test {
namespace {

using blastreport::Paper;
using blastreport::RecordReport;
using blastreport::SeasonReport;

std::vector<std::string> TextsOf(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const auto& t : c.Texts()) out.push_back(t.text);
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& s) {
  return std::find(texts.begin(), texts.end(), s) != texts.end();
}

class BlastPages : public ::testing::Test {
 protected:
  void SetUp() override { LoadRingingRecord(); }
};

// Every detail the user did not give is a line to fill beside its label,
// never a 0, a dash or "nan"; given, it is its text and no line.
TEST_F(BlastPages, AMissingDetailIsALineToFill) {
  struct Case {
    bool details;
    size_t lines;
  };
  // Location, distance, charge, both scaled distances, instrument, calibration, both people.
  for (const Case c : {Case{false, 9}, Case{true, 0}}) {
    PagesJob job;
    blastreport::PageNumbers numbers{1, 1};
    RecordReport r = HandReport({"din4150-3-line2"}, c.details);
    if (c.details) r.details.notes.clear();
    blastreport::DrawBlastPages(job, true, r, Paper::A4, numbers);
    const RecordingCanvas& page = *job.pages[0];
    const PageScale scale = PageScale::Of(page);
    // The lines to fill end at a column's right edge: 10.3 or 19.5 cm, thin and black.
    size_t lines = 0;
    for (const auto& s : page.Lines())
      if (s.penWidth == 1 && s.from.y == s.to.y && s.from.y < scale.Y(8) &&
          (s.to.x == scale.X(10.3) || s.to.x == scale.X(19.5)))
        ++lines;
    EXPECT_EQ(lines, c.lines) << c.details;
    const auto texts = TextsOf(page);
    for (const char* bad : {"0", "0.0", "0.0 m", "0.00 kg", "- m", "nan", "NAN", "-"})
      EXPECT_FALSE(Has(texts, bad)) << bad;
    EXPECT_EQ(Has(texts, "120.0 m"), c.details);
    EXPECT_EQ(Has(texts, "J. Smith"), c.details);
  }
}

// The rows of a season on its pages: where each is, by page.
struct RowPlace {
  size_t page;
  int32_t y;
};

SeasonReport SeasonOf(size_t rows) {
  SeasonReport s;
  s.table = "blasts.csv";
  s.rules = {standards::FindRule("din4150-3-line2")};
  const RecordReport report = HandReport({"din4150-3-line2"});
  for (size_t k = 0; k < rows; ++k) {
    blastreport::SummaryRow row;
    row.line = static_cast<int>(k + 2);
    row.file = "blast" + std::to_string(k) + ".gvx";
    if (k % 5 == 4)
      row.problem = "cannot be read";
    else
      row.report = report;
    s.rows.push_back(row);
  }
  s.noLaw = "No site law.";
  return s;
}

std::vector<RowPlace> RowsOf(const PagesJob& job, size_t rows) {
  std::vector<RowPlace> out;
  for (size_t k = 0; k < rows; ++k) {
    const std::string name = "blast" + std::to_string(k) + ".gvx";
    for (size_t p = 0; p < job.pages.size(); ++p)
      if (const auto t = TextOn(*job.pages[p], name)) out.push_back({p, t->y});
  }
  return out;
}

// The summary fills a page to the row that just fits above the page number;
// the next row begins the next page under the title row again.
TEST_F(BlastPages, SummaryRunsOverPagesWithItsTitleRow) {
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    // Enough rows for two pages; then exactly as many as the first holds, and one more.
    PagesJob probe(paper);
    blastreport::PageNumbers n{1, 1};
    blastreport::DrawSeasonPages(probe, SeasonOf(120), paper, n);
    const auto all = RowsOf(probe, 120);
    ASSERT_EQ(all.size(), 120u);
    size_t first = 0;
    while (first < all.size() && all[first].page == 0) ++first;
    ASSERT_GT(first, 10u);
    ASSERT_LT(first, 120u);
    const RecordingCanvas& one = *probe.pages[0];
    const PageScale scale = PageScale::Of(one);
    const int32_t pitch = all[1].y - all[0].y;
    const int32_t bottom = scale.Y(blastreport::ContentBottom(paper));
    // The last row of the first page fits; one more would not have.
    EXPECT_LE(all[first - 1].y + pitch, bottom);
    EXPECT_GT(all[first - 1].y + 2 * pitch, bottom);
    // And so on the second page, whose first row stands under the title row.
    const auto title = TextOn(*probe.pages[1], "record");
    ASSERT_TRUE(title);
    EXPECT_LT(title->y, all[first].y);
    EXPECT_TRUE(TextOn(*probe.pages[1], "din4150-3-"));
    EXPECT_TRUE(TextOn(*probe.pages[1], "date"));

    for (const size_t rows : {first, first + 1}) {
      PagesJob job(paper);
      blastreport::PageNumbers numbers{1, 1};
      blastreport::DrawSeasonPages(job, SeasonOf(rows), paper, numbers);
      const auto places = RowsOf(job, rows);
      ASSERT_EQ(places.size(), rows);
      EXPECT_EQ(places.back().page, rows == first ? 0u : 1u) << rows;
      size_t titles = 0;
      for (const auto& p : job.pages) titles += TextOn(*p, "record") ? 1 : 0;
      EXPECT_EQ(titles, rows == first ? 1u : 2u);
    }
  }
}

// "page n of m" once on every page, n counting up to m, m the pages drawn:
// the season's own pages and each record's one or two.
TEST_F(BlastPages, PageNumbersRunAcrossASeason) {
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    const SeasonReport season = SeasonOf(60);
    std::vector<std::string> many;
    for (const auto& r : standards::Rules()) many.push_back(r.name);
    // One page without a chart; the chart takes a second.
    std::vector<RecordReport> records = {HandReport({"30cfr816.67-airblast"}), HandReport(many),
                                         HandReport({"bs7385-2-line2"}, false)};
    records[1].prediction = blastreport::Prediction{sitelaw::GivenLaw(1000, 1.6), 24, 6.1, std::nullopt, 7.0};
    int total = blastreport::SeasonPageCount(season, paper);
    for (const auto& r : records) total += blastreport::BlastPageCount(r);
    ASSERT_EQ(blastreport::BlastPageCount(records[0]), 1);
    ASSERT_EQ(blastreport::BlastPageCount(records[1]), 2);
    ASSERT_EQ(blastreport::BlastPageCount(records[2]), 2);

    PagesJob job(paper);
    blastreport::PageNumbers numbers{1, total};
    blastreport::DrawSeasonPages(job, season, paper, numbers);
    for (const auto& r : records) blastreport::DrawBlastPages(job, false, r, paper, numbers);
    ASSERT_EQ(static_cast<int>(job.pages.size()), total);
    EXPECT_EQ(numbers.next, total + 1);
    for (size_t p = 0; p < job.pages.size(); ++p) {
      const auto marks = job.pages[p]->TextsStartingWith("page ");
      ASSERT_EQ(marks.size(), 1u) << p;
      EXPECT_EQ(marks[0].text, "page " + std::to_string(p + 1) + " of " + std::to_string(total));
      // Nothing drawn below the frame's foot.
      const PageScale scale = PageScale::Of(*job.pages[p]);
      for (const auto& t : job.pages[p]->Texts())
        EXPECT_LT(t.y, scale.Y(blastreport::FrameBottom(paper))) << t.text;
    }
  }
}

}  // namespace
}  // namespace gvx::test
