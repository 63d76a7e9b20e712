#pragma once
// The delay scatter's chart on any canvas: the histogram of the trials' PPV,
// or P50 and P95 against the inter-hole delay.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/ChartBox.h"
#include "scatter/ScatterRun.h"
#include "scatter/ScatterTrials.h"

namespace gvx::scatter {

struct ChartData {
  std::vector<double> ppv;  // each trial's PPV in mm/s
  Spread spread;            // of ppv
  std::optional<double> limit;
  std::optional<Share> share;  // of trials over the limit
  std::optional<Scan> scan;    // drawn instead of the histogram when given
  std::string title;           // what was simulated, one line
};

// The chart of a run's trials (with a scan, the scan's), titled with what
// was simulated; the trials' PPV are taken out of the outcome.
ChartData RunChart(const Request& request, Outcome& outcome);
// The histogram of the trials at the scan's best delay, when the outcome
// holds them (their PPV taken out of it).
std::optional<ChartData> BestDelayChart(const Request& request, Outcome& outcome);

// Bars of the histogram: `bins` equal widths from `low`, and the trials in each.
struct Histogram {
  double low = 0, width = 1;
  std::vector<int64_t> counts;
};
Histogram HistogramOf(const std::vector<double>& values, int32_t bins);

// A step of 1, 2 or 5 times a power of ten giving at most `most` intervals
// over `range` (> 0).
double TickStep(double range, int32_t most);

// The chart in the area: axes with their ticks and titles, then the
// histogram in blue with P50 (green) and P95 (red) marked and the limit in
// black, or the scan's P50 (blue) and P95 (red) lines with the best delay
// marked in green. Sizes follow the canvas's resolution (a page at 300 dpi
// draws what a 96 dpi image draws).
void DrawScatterChart(Canvas& canvas, const ChartData& data, const ChartBox& area);

// The results in words, one line each (for the page and the window).
std::vector<std::string> ResultsInWords(const ChartData& data);

}  // namespace gvx::scatter
