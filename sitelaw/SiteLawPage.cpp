/*
 * Prints the site law through a print job. PrintSiteLawPage gives PrintChartPage a callback that
 * draws the chart in a fixed box and, under it, the charge per delay of each design row. When rows
 * left out are passed, the callback then calls ListPages, which adds pages listing each event as
 * CellsOf writes it, then each problem left out. Positions are centimetres, turned into device
 * units by PageScale.
 */
#include "sitelaw/SiteLawPage.h"

#include "common/Round.h"
#include "print/ChartPage.h"
#include "print/Elide.h"
#include "sitelaw/Significant.h"
#include "sitelaw/TableStudy.h"

namespace gvx::sitelaw {

namespace {

// The pages after the first: the events as the window's table shows them,
// then the rows left out, each page framed and titled.
void ListPages(PrintJob& job, const SiteLawChartData& d, const Problems& leftOut,
               const std::string& title, int32_t line) {
  // These three are shared by the lambdas and the loops. The canvas stays null until the first
  // newPage, so newPage must run before any text is written. y is the baseline of the next row.
  Canvas* c = nullptr;
  PageScale page{};
  int32_t y = 0;
  // Each page redraws the frame from 1 to 20 cm across and 1 to 28 cm down, then writes its
  // heading at 1.5 cm. It restarts y at 2.5 cm, under the heading.
  const auto newPage = [&](const std::string& heading) {
    c = &job.NewPage();
    page = PageScale::Of(*c);
    c->SetPenColor(clBlack);
    c->SetBrushColor(clWhite);
    c->SetPenWidth(page.Y(0.025));
    c->Rectangle(page.X(1), page.Y(1), page.X(20), page.Y(28));
    c->SetPenWidth(1);
    c->SetFontName("Arial");
    c->SetFontColor(clBlack);
    c->SetFontSize(10);
    c->TextOut(page.X(1.5), page.Y(1.5), heading + ": " + title);
    c->SetFontSize(8);
    y = page.Y(2.5);
  };
  // Rows are 80 % of the chart page's line: a line of 50 device units gives rows of 40.
  const int32_t small = Round(line * 0.8);
  const double columns[7] = {1.5, 8.6, 10.3, 12.0, 13.7, 15.6, 17.6};  // cm
  const char* titles[7] = {"record", "distance m", "charge kg", "SD m/kg^1/2", "PPV", "predicted", "bound"};
  const auto header = [&] {
    for (size_t k = 0; k < 7; ++k) c->TextOut(page.X(columns[k]), y, titles[k]);
    y += small;
  };
  newPage("Site law: the events");
  header();
  for (const BlastEvent& e : d.events) {
    // Tested before each row, so no row starts below 27.3 cm, inside the frame's bottom at 28 cm.
    // A continued page repeats the column titles.
    if (y > page.Y(27.3)) {
      newPage("Site law: the events (continued)");
      header();
    }
    const EventCells cells = CellsOf(e, d.law, d.kind);
    // Only the record's name is elided, to its column's width less 0.2 cm (8.6 − 1.5 − 0.2 = 6.9
    // cm).
    c->TextOut(page.X(columns[0]), y, ElideMiddle(*c, cells[0], page.X(columns[1] - columns[0] - 0.2)));
    for (size_t k = 1; k < 7; ++k) c->TextOut(page.X(columns[k]), y, cells[k]);
    y += small;
  }
  if (leftOut.empty()) return;
  y += small;
  // After one blank row, the count line goes to a new page if it would start below 26.8 cm.
  if (y > page.Y(26.8)) newPage("Site law: rows left out");
  c->TextOut(page.X(1.5), y, leftOut.size() == 1 ? "1 row left out" : std::to_string(leftOut.size()) + " rows left out");
  y += small;
  for (const Problem& p : leftOut) {
    if (y > page.Y(27.3)) newPage("Site law: rows left out (continued)");
    c->TextOut(page.X(1.5), y,
               ElideMiddle(*c, "Line " + std::to_string(p.line) + ": " + p.text, page.X(18.2) - page.X(1.5)));
    y += small;
  }
}

}  // namespace

void PrintSiteLawPage(PrintJob& job, const SiteLawChartData& d, const std::vector<DesignRow>& design,
                      const std::string& title, const Problems* leftOut) {
  PrintChartPage(job, "Site law", title, LawInWords(d), [&](Canvas& c, const PageScale& page, int32_t line) {
    DrawSiteLawChart(c, d, ChartBox{page.X(3.5), page.Y(6.5), page.X(19), page.Y(19.5)});
    if (!design.empty()) {
      const std::string unit = d.kind == PeakKind::Airblast ? "Pa" : "mm/s";
      c.SetFontSize(10);
      int32_t y = page.Y(21);
      // The heading names the first design row's target only.
      c.TextOut(page.X(1.5), y, "Charge per delay for " + Significant(design.front().target, 3) + " " + unit);
      y += line;
      c.TextOut(page.X(2), y, "distance m");
      c.TextOut(page.X(5.5), y, "on the line kg");
      // The bound column and its heading appear only for a fitted law, labelled with the
      // confidence as a percentage.
      if (d.law.fitted) c.TextOut(page.X(9.5), y, "on the " + fixed(d.law.confidence * 100, 15, 1) + " % bound kg");
      y += line;
      for (const DesignRow& r : design) {
        if (y > page.Y(27.3)) break;  // the frame's end: the rest would leave the page
        c.TextOut(page.X(2), y, fixed(r.distance, 15, 1));
        c.TextOut(page.X(5.5), y, Significant(r.charge50, 3));
        if (r.chargeBound) c.TextOut(page.X(9.5), y, Significant(*r.chargeBound, 3));
        if (r.extrapolated.value_or(false)) c.TextOut(page.X(14), y, "extrapolated");
        y += line;
      }
    }
    // The listing pages are made inside the callback, after the chart page is drawn.
    if (leftOut) ListPages(job, d, *leftOut, title, line);
  });
}

}  // namespace gvx::sitelaw
