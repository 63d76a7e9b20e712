#pragma once
// A rule's chart: its limit against frequency and every point its verdict
// examined, on any canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/ChartBox.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace gvx {

// Whether the rule has a chart: every velocity rule; no airblast rule.
bool HasComplianceChart(const standards::Rule& rule);

// The chart of `verdict` under `rule` in the box (labels outside it, below
// and left, and an in/s axis right for the US rules), then the verdict in
// words under it. Sizes follow the canvas's resolution.
void DrawComplianceChart(Canvas& canvas, const standards::Rule& rule, const standards::Settings& settings,
                         const standards::Verdict& verdict, const ChartBox& box);

// The room the chart's labels take around the box, in the canvas's pixels:
// left of it, above it, right of it (the in/s axis of the US rules), and
// below it (tick labels, axis title, legend and the verdict's lines, for a
// box `width` pixels wide).
struct ComplianceMargins {
  int32_t left, top, right, below;
};
ComplianceMargins ComplianceChartMargins(Canvas& canvas, const standards::Rule& rule,
                                         const standards::Verdict& verdict, int32_t width);

// The decades the chart spans, as powers of ten: frequency 1 to 100 Hz and
// velocity 0.1 to 100 mm/s, wider when points lie beyond.
struct ComplianceRange {
  int32_t fLow, fHigh, vLow, vHigh;
};
ComplianceRange ComplianceRangeOf(const standards::Verdict& verdict);

// The frequencies (Hz) the limit is drawn through between fLow and fHigh:
// evenly spread on the log axis, `steps` of them, with every corner or step
// bound of the rule and its neighbours either side, so the line turns at
// the corners and steps stand upright.
std::vector<double> LimitFrequencies(const standards::Rule& rule, double fLow, double fHigh, int32_t steps);

// Whether the rule's figures are in inches: its chart adds an in/s axis.
bool InchRule(const standards::Rule& rule);

// The verdict in words, as `gvx check` prints it, with its columns' padding
// closed up, cut into lines no wider than `width` (when the canvas measures).
std::vector<std::string> VerdictLines(Canvas& canvas, const standards::Verdict& verdict, int32_t width);

}  // namespace gvx
