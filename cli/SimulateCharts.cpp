/*
 * Writes gvx simulate's scatter chart to a PNG image or a one-page PDF by handing the shared chart
 * writers a callback that draws the chart into the Canvas or PrintJob they supply.
 */
#include "cli/SimulateCharts.h"

#include "cli/ChartFiles.h"
#include "scatter/ScatterPage.h"

namespace gvx::cli {

// Draws into the box the kChart constants give, so the image uses the same placement as the other
// charts.
void WriteScatterPng(const scatter::ChartData& data, const std::string& path) {
  WriteChartPng("gvx simulate", [&](Canvas& c) {
    scatter::DrawScatterChart(c, data, ChartBox{kChartLeft, kChartTop, kChartRight, kChartBottom});
  }, path);
}

void WriteScatterPdf(const scatter::ChartData& data, const std::string& heading, const std::string& path) {
  // The PDF heading is the caller's text, and the page gets the results in words as well as the
  // chart.
  WriteChartPdf("gvx simulate", "Delay scatter", [&](PrintJob& job) { scatter::PrintScatterPage(job, data, heading); },
                path);
}

}  // namespace gvx::cli
