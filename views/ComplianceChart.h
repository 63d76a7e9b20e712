#pragma once
// A rule's chart: its limit against frequency and every point its verdict
// examined, on any canvas.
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

}  // namespace gvx
