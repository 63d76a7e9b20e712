/*
 * Prints the site law page through PrintChartPage. The callback draws the chart in a fixed box,
 * then, below it, the design: a heading with the target, the column heads, and one line per row
 * until the frame's bottom is reached. Positions come from the page scale, so they follow the
 * paper rather than the device.
 */
#include "season/SiteLawPage.h"

#include "print/ChartPage.h"
#include "season/Significant.h"

namespace gvx::season {

void PrintSiteLawPage(PrintJob& job, const SiteLawChartData& d, const std::vector<DesignRow>& design,
                      const std::string& title) {
  PrintChartPage(job, "Site law", title, LawInWords(d), [&](Canvas& c, const PageScale& page, int32_t line) {
    DrawSiteLawChart(c, d, ChartBox{page.X(3.5), page.Y(6.5), page.X(19), page.Y(19.5)});
    // Without a design the page holds the chart alone.
    if (design.empty()) return;
    const std::string unit = d.kind == PeakKind::Airblast ? "Pa" : "mm/s";
    c.SetFontSize(10);
    int32_t y = page.Y(21);
    // Every row carries the same target, so the first row's stands for all.
    c.TextOut(page.X(1.5), y, "Charge per delay for " + Significant(design.front().target, 3) + " " + unit);
    y += line;
    c.TextOut(page.X(2), y, "distance m");
    c.TextOut(page.X(5.5), y, "on the line kg");
    // The bound column appears only for a fitted law, the only kind whose rows carry a bound
    // charge.
    if (d.law.fitted) c.TextOut(page.X(9.5), y, "on the " + fixed(d.law.confidence * 100, 15, 1) + " % bound kg");
    y += line;
    for (const DesignRow& r : design) {
      if (y > page.Y(27.3)) break;  // the frame's end: the rest would leave the page
      c.TextOut(page.X(2), y, fixed(r.distance, 15, 1));
      c.TextOut(page.X(5.5), y, Significant(r.charge50, 3));
      if (r.chargeBound) c.TextOut(page.X(9.5), y, Significant(*r.chargeBound, 3));
      // A given law leaves the flag unset, which counts as not extrapolated.
      if (r.extrapolated.value_or(false)) c.TextOut(page.X(14), y, "extrapolated");
      y += line;
    }
  });
}

}  // namespace gvx::season
