#include "season/SiteLawPage.h"

#include "common/Round.h"
#include "season/Significant.h"

namespace gvx::season {

void PrintSiteLawPage(PrintJob& job, const SiteLawChartData& d, const std::vector<DesignRow>& design,
                      const std::string& title) {
  job.SetPortrait();
  Canvas& c = job.Begin();
  auto X = [&](double cm) { return Round(cm * c.DpiX() / 2.54); };
  auto Y = [&](double cm) { return Round(cm * c.DpiY() / 2.54); };
  const int32_t line = Round(10 * c.DpiY() / 72.0 * 1.3);
  c.SetPenColor(clBlack);
  c.SetBrushColor(clWhite);
  c.SetPenWidth(Y(0.025));
  c.Rectangle(X(1), Y(1), X(20), Y(28));
  c.SetPenWidth(1);
  c.SetFontName("Arial");
  c.SetFontColor(clBlack);
  c.SetFontSize(14);
  c.TextOut(X(1.5), Y(1.5), "Site law");
  c.SetFontSize(10);
  c.TextOut(X(1.5), Y(1.5) + Round(14 * c.DpiY() / 72.0 * 1.4), title);
  int32_t y = Y(3.2);
  for (const std::string& s : LawInWords(d)) {
    c.TextOut(X(1.5), y, s);
    y += line;
  }
  DrawSiteLawChart(c, d, ChartBox{X(3.5), Y(6.5), X(19), Y(19.5)});
  if (!design.empty()) {
    const std::string unit = d.kind == PeakKind::Airblast ? "Pa" : "mm/s";
    c.SetFontSize(10);
    y = Y(21);
    c.TextOut(X(1.5), y, "Charge per delay for " + Significant(design.front().target, 3) + " " + unit);
    y += line;
    c.TextOut(X(2), y, "distance m");
    c.TextOut(X(5.5), y, "on the line kg");
    if (d.law.fitted) c.TextOut(X(9.5), y, "on the " + fixed(d.law.confidence * 100, 15, 1) + " % bound kg");
    y += line;
    for (const DesignRow& r : design) {
      if (y > Y(27.3)) break;  // the frame's end: the rest would leave the page
      c.TextOut(X(2), y, fixed(r.distance, 15, 1));
      c.TextOut(X(5.5), y, Significant(r.charge50, 3));
      if (r.chargeBound) c.TextOut(X(9.5), y, Significant(*r.chargeBound, 3));
      if (r.extrapolated.value_or(false)) c.TextOut(X(14), y, "extrapolated");
      y += line;
    }
  }
  job.End();
}

}  // namespace gvx::season
