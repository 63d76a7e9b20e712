/*
 * Prints one delay scatter page through PrintChartPage: ResultsInWords supplies the text, and
 * DrawScatterChart draws into a box placed with the page's scale.
 */
#include "scatter/ScatterPage.h"

#include "print/ChartPage.h"

namespace gvx::scatter {

void PrintScatterPage(PrintJob& job, const ChartData& d, const std::string& heading) {
  PrintChartPage(job, "Delay scatter", heading, ResultsInWords(d), [&](Canvas& c, const PageScale& page, int32_t) {
    DrawScatterChart(c, d, ChartBox{page.X(3), page.Y(6.5), page.X(19), page.Y(19.5)});
  });
}

}  // namespace gvx::scatter
