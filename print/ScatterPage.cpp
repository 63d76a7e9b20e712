/*
 * Prints one portrait page for the delay scatter: a framed page with title, heading, one line per
 * result sentence, then the chart, with every position given in centimetres and converted to
 * device pixels.
 */
#include "print/ScatterPage.h"

#include "common/Round.h"

namespace gvx::scatter {

void PrintScatterPage(PrintJob& job, const ChartData& d, const std::string& heading) {
  job.SetPortrait();
  Canvas& c = job.Begin();
  auto X = [&](double cm) { return Round(cm * c.DpiX() / 2.54); };
  auto Y = [&](double cm) { return Round(cm * c.DpiY() / 2.54); };
  // Line spacing for 10 pt text: at 300 dpi, 10 * 300 / 72 * 1.3 = 54.2, rounded to 54 pixels.
  const int32_t line = Round(10 * c.DpiY() / 72.0 * 1.3);
  c.SetPenColor(clBlack);
  c.SetBrushColor(clWhite);
  c.SetPenWidth(Y(0.025));
  c.Rectangle(X(1), Y(1), X(20), Y(28));
  c.SetPenWidth(1);
  c.SetFontName("Arial");
  c.SetFontColor(clBlack);
  c.SetFontSize(14);
  c.TextOut(X(1.5), Y(1.5), "Delay scatter");
  c.SetFontSize(10);
  c.TextOut(X(1.5), Y(1.5) + Round(14 * c.DpiY() / 72.0 * 1.4), heading);
  int32_t y = Y(3.2);
  for (const std::string& s : ResultsInWords(d)) {
    c.TextOut(X(1.5), y, s);
    y += line;
  }
  DrawScatterChart(c, d, ChartArea{X(3), Y(6.5), X(19), Y(19.5)});
  job.End();
}

}  // namespace gvx::scatter
