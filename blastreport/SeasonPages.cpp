// A season's own pages of the blast report: the summary of its blasts, the
// season lines of the season rules, the site law.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/PageSheet.h"
#include "common/Fixed.h"
#include "print/Elide.h"
#include "sitelaw/SiteLawChart.h"
#include "sitelaw/TableStudy.h"
#include "standards/VerdictText.h"

namespace gvx::blastreport {

namespace {

// The frame's title on every page, with " (continued)" added after the first.
constexpr const char* kTitle = "Blast vibration report: season";
// Vertical space a section heading ("Seasons", "Site law") takes before its first line.
constexpr double kHeadingPitch = 0.55;
// The summary table spans 18.5 units between these edges; Columns shares them out.
constexpr double kTableLeft = 1.3, kTableRight = 19.8;

// A canvas that draws nothing: the pages laid out only to be counted.
class NullCanvas : public Canvas {
 public:
  void SetPenColor(Couleur) override {}
  void SetPenWidth(int32_t) override {}
  void SetBrushColor(Couleur) override {}
  void SetFontName(const std::string&) override {}
  void SetFontSize(int32_t) override {}
  void SetFontColor(Couleur) override {}
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override {}
  void PolyLineTo(const PointPixel*, int32_t) override {}
  void TextOut(int32_t, int32_t, const std::string&) override {}
  void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
  void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
  // 2480 by 3508 pixels at 300 dpi is the size of an A4 page.
  int32_t Width() const override { return 2480; }
  int32_t Height() const override { return 3508; }
  double DpiX() const override { return 300; }
  double DpiY() const override { return 300; }
};

// Begin and NewPage both add one and return the same NullCanvas, so a whole DrawSeasonPages pass
// leaves the page count in pages.
class CountingJob : public PrintJob {
 public:
  void SetPortrait() override {}
  Canvas& Begin() override { return NewPage(); }
  Canvas& NewPage() override {
    ++pages;
    return canvas_;
  }
  void End() override {}
  void Abandon() override {}
  int pages = 0;

 private:
  NullCanvas canvas_;
};

// The pages in turn: each framed and titled, numbered when the next begins.
class Pager {
 public:
  Pager(PrintJob& job, Paper paper, PageNumbers& numbers, std::string heading)
      : job_(job), paper_(paper), numbers_(numbers), heading_(std::move(heading)) {}

  // Numbers the page being left, then starts the next one. The first call sets portrait and uses
  // Begin, later calls use NewPage. The heading is elided in the middle to end at X(18.5).
  Sheet& Next(bool continued) {
    Finish();
    if (!sheet_) job_.SetPortrait();
    Canvas& c = sheet_ ? job_.NewPage() : job_.Begin();
    sheet_.emplace(c, paper_);
    const std::string heading = ElideMiddle(c, heading_, sheet_->X(18.5));
    sheet_->Frame(continued ? kTitle + std::string(" (continued)") : kTitle, heading);
    numbered_ = false;
    return *sheet_;
  }
  Sheet& Current() { return *sheet_; }
  // numbered_ keeps a page from being numbered twice: Next calls this first, and DrawSeasonPages
  // calls it once more for the last page. Its starting value true means nothing is numbered before
  // the first sheet exists.
  void Finish() {
    if (sheet_ && !numbered_) sheet_->Number(numbers_);
    numbered_ = true;
  }
  double Bottom() const { return ContentBottom(paper_); }

 private:
  PrintJob& job_;
  Paper paper_;
  PageNumbers& numbers_;
  std::string heading_;
  std::optional<Sheet> sheet_;
  bool numbered_ = true;
};

struct Column {
  std::string title, unit;
  double left = 0, width = 0;
};

// The summary's columns: the blast's, then one per rule.
std::vector<Column> Columns(const SeasonReport& season) {
  // The ten fixed widths sum to 15.05, leaving 3.45 of the 18.5 for the rule columns.
  std::vector<Column> c = {{"date", "", 0, 1.55},         {"record", "", 0, 2.7},
                           {"location", "", 0, 2.3},      {"distance", "m", 0, 1.25},
                           {"charge", "kg", 0, 1.2},      {"scaled dist.", "m/kg^1/2", 0, 1.35},
                           {"peak", "mm/s", 0, 1.2},      {"freq.", "Hz", 0, 1.15},
                           {"vector sum", "mm/s", 0, 1.35}, {"air", "dB(L)", 0, 1.0}};
  double fixedWidth = 0;
  for (const Column& k : c) fixedWidth += k.width;
  const size_t n = season.rules.size();
  // Example: two rules get 1.725 each; three would get 1.15; with no rule there are no rule
  // columns and the division is skipped.
  double ruleWidth = n ? (kTableRight - kTableLeft - fixedWidth) / static_cast<double>(n) : 0;
  if (n && ruleWidth < 1.25) {
    // Room for "complies" taken from the record's and location's columns.
    const double short_ = std::min((1.25 - ruleWidth) * static_cast<double>(n) / 2, 1.3);
    c[1].width -= short_;
    c[2].width -= short_;
    ruleWidth += 2 * short_ / static_cast<double>(n);
  }
  for (const standards::Rule* r : season.rules) {
    // The name in two lines, cut after its last hyphen: rules of a family differ at their ends.
    const size_t cut = r->name.rfind('-');
    c.push_back({cut == std::string::npos ? r->name : r->name.substr(0, cut + 1),
                 cut == std::string::npos ? "" : r->name.substr(cut + 1), 0, ruleWidth});
  }
  // Left edges are laid end to end from kTableLeft, after all widths are final.
  double x = kTableLeft;
  for (Column& k : c) {
    k.left = x;
    x += k.width;
  }
  return c;
}

// Matched by pointer, not name; null leaves that rule's cell blank.
const RuleResult* ResultFor(const RecordReport& r, const standards::Rule* rule) {
  for (const RuleResult& rr : r.rules)
    if (rr.rule == rule) return &rr;
  return nullptr;
}

// The title row, in two lines: names, then units.
double TitleRow(Sheet& s, const std::vector<Column>& columns, double y) {
  // Text ends 0.1 short of each column's right edge; the return value is below the rule line plus
  // a small gap, where the first row goes.
  s.Font(7);
  for (const Column& k : columns) {
    s.TextEnd(k.left, y, k.width - 0.1, k.title);
    if (!k.unit.empty()) s.TextEnd(k.left, y + kPitch7, k.width - 0.1, k.unit);
  }
  y += 2 * kPitch7 + 0.05;
  s.c.SetPenColor(clBlack);
  s.c.SetPenWidth(1);
  s.c.MoveTo(s.X(kTableLeft), s.Y(y));
  s.c.LineTo(s.X(kTableRight), s.Y(y));
  return y + 0.08;
}

void SummaryRowCells(Sheet& s, const SeasonReport& season, const std::vector<Column>& c, const SummaryRow& row,
                     double y) {
  const auto cell = [&](size_t k, const std::string& text) {
    if (!text.empty()) s.TextEnd(c[k].left, y, c[k].width - 0.1, text);
  };
  // With a report, the details and date come from it, the date falling back to the table's when
  // the report has none.
  const BlastDetails& d = row.report ? row.report->details : row.details;
  s.Font(7);
  cell(0, row.report && !row.report->date.empty() ? row.report->date : row.date);
  s.TextMiddle(c[1].left, y, c[1].width - 0.1, row.file);
  cell(2, d.location);
  // The note starts at the peak column and may run to the table's right edge, across the columns
  // this row leaves empty.
  if (!row.report && row.givenPeak) {
    // A blast the table gives a peak for, without a record.
    if (d.distance) cell(3, sitelaw::ValueCell(*d.distance, 1));
    if (d.charge) cell(4, sitelaw::ValueCell(*d.charge, 2));
    s.TextEnd(c[6].left, y, kTableRight - c[6].left, sitelaw::ValueCell(*row.givenPeak, 2) + " (given, no record)");
    return;
  }
  // A row with neither a report nor a given peak shows its problem in red, from the distance
  // column to the right edge.
  if (!row.report) {
    s.Font(7, clRed);
    s.TextEnd(c[3].left, y, kTableRight - c[3].left, "not reported: " + row.problem);
    return;
  }
  const RecordReport& r = *row.report;
  if (d.distance) cell(3, sitelaw::ValueCell(*d.distance, 1));
  if (d.charge) cell(4, sitelaw::ValueCell(*d.charge, 2));
  if (r.groundScaledDistance) cell(5, sitelaw::ValueCell(*r.groundScaledDistance, 2));
  // The largest of the three channels' peaks, and its frequency.
  const MotionPeak* peak = &r.motion[0];
  for (const MotionPeak& m : r.motion)
    if (m.peak.value > peak->peak.value) peak = &m;
  // The column is titled mm/s, so an accelerometer's peak carries its own unit.
  cell(6, peak->peak.ValueText() + (r.accelerometer ? " mg" : ""));
  cell(7, peak->peak.HertzText());
  if (r.vectorSum) cell(8, VectorSumText(*r.vectorSum));
  if (r.acousticDecibels) cell(9, fixed(*r.acousticDecibels, 4, 1));
  // Rule cells start at index 10, after the ten fixed columns, in season.rules order.
  for (size_t j = 0; j < season.rules.size(); ++j) {
    const RuleResult* rr = ResultFor(r, season.rules[j]);
    if (!rr) continue;
    s.Font(7, rr->verdict && !rr->verdict->complies ? clRed : clBlack);
    // A result without a verdict is a refusal and reads "not checked".
    cell(10 + j, rr->verdict ? standards::VerdictWord(*rr->verdict) : "not checked");
  }
}

// The summary from the first page's top; gives where the last page's rows end.
double DrawSummary(Pager& pager, const SeasonReport& season) {
  const std::vector<Column> columns = Columns(season);
  Sheet* s = &pager.Next(false);
  // 3.0 is where content starts below the frame on every page.
  double y = 3.0;
  size_t reported = 0, given = 0;
  for (const SummaryRow& r : season.rows) {
    reported += r.report ? 1 : 0;
    given += !r.report && r.givenPeak ? 1 : 0;
  }
  // Rows neither reported nor given, such as rows left out of the table or whose record failed.
  const size_t left = season.rows.size() - reported - given;
  s->Font(8);
  s->Text(1.5, y, std::to_string(season.rows.size()) + (season.rows.size() == 1 ? " blast: " : " blasts: ") +
                      std::to_string(reported) + " reported from their records, " + std::to_string(given) +
                      " with a peak given, " + std::to_string(left) + " not reported");
  y += kPitch8;
  for (const standards::Rule* r : season.rules) {
    s->TextEnd(1.5, y, 18, r->name + ": " + r->title);
    y += kPitch8;
  }
  y = TitleRow(*s, columns, y + 0.2);
  for (const SummaryRow& row : season.rows) {
    // Before a row would pass the bottom, a continued page begins and repeats the title row.
    if (y + kPitch7 > pager.Bottom()) {
      s = &pager.Next(true);
      y = TitleRow(*s, columns, 3.0);
    }
    SummaryRowCells(*s, season, columns, row, y);
    y += kPitch7;
  }
  return y;
}

// The season lines, running over to a new page where they must.
double DrawSeasonLines(Pager& pager, const SeasonReport& season, double y) {
  // Starts on a new page unless the heading, a year line, a rule line and its method line all fit.
  if (y + kHeadingPitch + 2 * kPitch8 + kPitch7 > pager.Bottom()) {
    pager.Next(true);
    y = 3.0;
  }
  Sheet* s = &pager.Current();
  s->Font(10);
  s->Text(1.5, y, "Seasons");
  y += kHeadingPitch;
  for (size_t i = 0; i < season.seasons.size(); ++i) {
    const standards::SeasonVerdict& v = season.seasons[i];
    // Seasons arrive sorted by year (SeasonLines), so each year is named once, above its first
    // rule.
    const bool newYear = i == 0 || season.seasons[i - 1].year != v.year;
    // Keeps a year's heading on the same page as its first rule line and that rule's method line.
    if (y + (newYear ? kPitch8 : 0) + kPitch8 + kPitch7 > pager.Bottom()) {
      s = &pager.Next(true);
      y = 3.0;
    }
    s->Font(8);
    if (newYear) {
      s->Text(1.5, y, "season " + std::to_string(v.year));
      y += kPitch8;
    }
    s->TextEnd(1.9, y, 3.8, v.rule);
    s->Font(8, v.complies ? clBlack : clRed);
    s->Text(5.9, y, standards::VerdictWord(v.complies));
    s->Font(8);
    s->TextEnd(7.6, y, 11.9, standards::SeasonCountText(v));
    y += kPitch8;
    s->Font(7);
    s->TextEnd(2.3, y, 17.2, v.method);
    y += kPitch7;
  }
  return y;
}

// Chart height, and the room below it for its axis labels.
constexpr double kLawChart = 8.0, kLawChartFoot = 1.3;

// The law's block up to its design lines: heading, words, chart.
double LawHeight(const SeasonReport& season) {
  // Counts only the first two design lines (the target line and one distance). Further lines may
  // run past the bottom, where DrawLaw stops them.
  if (!season.law) return kHeadingPitch + kPitch8;
  return kHeadingPitch + season.law->words.size() * kPitch8 + 0.6 + kLawChart + kLawChartFoot +
         (season.law->design.empty() ? 0 : 2 * kPitch8);
}

// Without a law it prints the reason from season.noLaw, or "No site law." when that is empty.
// Otherwise it prints the law's words, its chart and the design lines that fit above bottom, and
// returns where they end.
double DrawLaw(Sheet& s, const SeasonReport& season, double y, double bottom) {
  s.Font(10);
  s.Text(1.5, y, "Site law");
  y += kHeadingPitch;
  s.Font(8);
  if (!season.law) {
    s.TextEnd(1.5, y, 18, season.noLaw.empty() ? "No site law." : season.noLaw);
    return y + kPitch8;
  }
  const SeasonLaw& law = *season.law;
  for (const std::string& w : law.words) {
    s.TextEnd(1.5, y, 18, w);
    y += kPitch8;
  }
  y += 0.6;  // the chart's axis title stands above its box
  sitelaw::DrawSiteLawChart(s.c, {law.law, law.events, law.target, law.kind},
                            ChartBox{s.X(3.5), s.Y(y), s.X(18.5), s.Y(y + kLawChart)});
  y += kLawChart + kLawChartFoot;
  s.Font(8);
  for (const std::string& line : law.design) {
    if (y + kPitch8 > bottom) break;  // the frame's end: the rest would leave the page
    s.TextEnd(1.5, y, 18, line);
    y += kPitch8;
  }
  return y;
}

}  // namespace

// The same layout pass as printing, on a job that only counts; the page numbers it would write go
// to a throwaway PageNumbers.
int SeasonPageCount(const SeasonReport& season, Paper paper) {
  CountingJob job;
  PageNumbers numbers;
  DrawSeasonPages(job, season, paper, numbers);
  return job.pages;
}

// Summary, then season lines (only when there are any), then the law. Each section is separated by
// 0.4. The last page is numbered at the end.
void DrawSeasonPages(PrintJob& job, const SeasonReport& season, Paper paper, PageNumbers& numbers) {
  Pager pager(job, paper, numbers, season.table);
  double y = DrawSummary(pager, season) + 0.4;
  if (!season.seasons.empty()) y = DrawSeasonLines(pager, season, y) + 0.4;
  // The law block is kept whole: a continued page begins when its estimated height would pass the
  // bottom.
  if (y + LawHeight(season) > pager.Bottom()) {
    pager.Next(true);
    y = 3.0;
  }
  DrawLaw(pager.Current(), season, y, pager.Bottom());
  pager.Finish();
}

}  // namespace gvx::blastreport
