/*
 * Draws the frame and headings shared by the chart report pages, and wraps one portrait print job
 * around a caller's drawing. PrintChartPage begins the job, draws the frame, writes the result
 * lines, hands the canvas to `body`, then ends the job.
 */
#include "print/ChartPage.h"

#include "common/Round.h"

namespace gvx {

void DrawPageFrame(Canvas& c, const PageScale& page, const std::string& title, const std::string& heading,
                   double bottom) {
  c.SetPenColor(clBlack);
  c.SetBrushColor(clWhite);
  c.SetPenWidth(page.Y(0.025));
  c.Rectangle(page.X(1), page.Y(1), page.X(20), page.Y(bottom));
  c.SetPenWidth(1);
  c.SetFontName("Arial");
  c.SetFontColor(clBlack);
  c.SetFontSize(14);
  c.TextOut(page.X(1.5), page.Y(1.5), title);
  c.SetFontSize(10);
  // The heading sits one title line below the title: 14 points at DpiY dots per inch, times 1.4.
  // At 600 dpi that is 14*600/72*1.4 = 163.3, rounded to 163 dots.
  c.TextOut(page.X(1.5), page.Y(1.5) + Round(14 * c.DpiY() / 72.0 * 1.4), heading);
}

void PrintChartPage(PrintJob& job, const std::string& title, const std::string& heading,
                    const std::vector<std::string>& words,
                    const std::function<void(Canvas&, const PageScale&, int32_t line)>& body) {
  job.SetPortrait();
  Canvas& c = job.Begin();
  try {
    const PageScale page = PageScale::Of(c);
    const int32_t line = Round(10 * c.DpiY() / 72.0 * 1.3);
    DrawPageFrame(c, page, title, heading);
    int32_t y = page.Y(3.2);
    for (const std::string& s : words) {
      c.TextOut(page.X(1.5), y, s);
      y += line;
    }
    body(c, page, line);
  } catch (...) {
    job.Abandon();
    throw;
  }
  job.End();
}

}  // namespace gvx
