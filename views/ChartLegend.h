#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/Canvas.h"

namespace gvx {

// What the charts of the season and of the delay scatter share: their grid's
// colour, their scale of pixels (1 on a screen, dots per 96 on paper), their
// line height, and their legend.
constexpr Couleur kChartGrid{200, 200, 200};
double ChartUnit(const Canvas& c);
int32_t ChartLineHeight(const Canvas& c);

// One line of a legend: a short stroke (or a filled square of half-width
// `half`) in its colour, then its text in that colour.
struct LegendEntry {
  Couleur colour;
  std::string text;
  bool square = false;  // a mark of the chart's points instead of a stroke
};

// The legend from the top right corner (`right`, `top`) of a chart down, on a
// white box outlined in the grid's colour when `boxed` (so that a mark under
// it does not cross the words). Leaves the font and pen colours black.
void DrawLegend(Canvas& c, const std::vector<LegendEntry>& legend, int32_t right, int32_t top, int32_t half,
                bool boxed);

}  // namespace gvx
