/*
 * Sizes charts and draws their legends. ChartUnit scales lengths by dots per inch over 96, and
 * never goes below 1. ChartLineHeight gives a 9-point line with 1.25 spacing. DrawLegend measures
 * the widest text and stacks one entry per line down and to the left of a right edge.
 */
#include "views/ChartLegend.h"

#include <algorithm>

#include "common/Round.h"

namespace gvx {

double ChartUnit(const Canvas& c) { return std::max(1.0, c.DpiX() / 96.0); }

// At 96 dpi this is 9 * 96 / 72 * 1.25 = 15 pixels.
int32_t ChartLineHeight(const Canvas& c) { return Round(9 * c.DpiY() / 72.0 * 1.25); }

void DrawLegend(Canvas& c, const std::vector<LegendEntry>& legend, int32_t right, int32_t top, int32_t half,
                bool boxed) {
  const double unit = ChartUnit(c);
  auto u = [&](double v) { return Round(v * unit); };
  const int32_t lineHeight = ChartLineHeight(c);
  int32_t widest = 0;
  for (const LegendEntry& e : legend) widest = std::max(widest, c.TextWidth(e.text));
  // When no text can be measured, a width of 200 units is assumed.
  if (widest == 0) widest = u(200);
  const int32_t lx = right - u(8) - widest - u(24);
  int32_t ly = top + u(8);
  if (boxed) {
    c.SetPenColor(kChartGrid);
    c.SetBrushColor(clWhite);
    c.Rectangle(lx - u(6), ly - u(4), right - u(2), ly + lineHeight * static_cast<int32_t>(legend.size()) + u(4));
  }
  for (const LegendEntry& e : legend) {
    c.SetPenColor(e.colour);
    if (e.square) {
      const int32_t cx = lx + u(9), cy = ly + lineHeight / 2;
      c.SetBrushColor(e.colour);
      // The +1 makes the square 2 * half + 1 pixels wide, centred on (cx, cy).
      c.Rectangle(cx - half, cy - half, cx + half + 1, cy + half + 1);
      c.SetBrushColor(clWhite);
    } else {
      c.SetPenWidth(u(2));
      c.MoveTo(lx, ly + lineHeight / 2);
      c.LineTo(lx + u(18), ly + lineHeight / 2);
      c.SetPenWidth(u(1));
    }
    c.SetFontColor(e.colour);
    c.TextOut(lx + u(24), ly, e.text);
    ly += lineHeight;
  }
  c.SetFontColor(clBlack);
  c.SetPenColor(clBlack);
}

}  // namespace gvx
