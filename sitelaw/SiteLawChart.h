#pragma once
// The site law's log-log chart of peak against scaled distance, on any canvas.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/ChartBox.h"
#include "sitelaw/Events.h"
#include "sitelaw/SiteLaw.h"

namespace gvx::sitelaw {

struct SiteLawChartData {
  SiteLaw law;
  std::vector<BlastEvent> events;
  std::optional<double> target;  // the design's target peak, drawn as a level
  PeakKind kind = PeakKind::Component;
};

// Decades of the chart: whole powers of ten around the events, the target and
// where the law meets it. log10 values.
struct ChartRange {
  int32_t xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;
};
ChartRange RangeOf(const SiteLawChartData& data);

// The chart in the box: the decade grid with its labels, the events as blue
// squares, the law as a black line, the upper bound in red and the target in
// green, with their legend inside the box's top right corner. Sizes follow the
// canvas's resolution (a page at 300 dpi draws what a 96 dpi image draws).
void DrawSiteLawChart(Canvas& canvas, const SiteLawChartData& data, const ChartBox& box);

// The law and its spread in words, one line each (for the page and the window).
std::vector<std::string> LawInWords(const SiteLawChartData& data);

}  // namespace gvx::sitelaw
