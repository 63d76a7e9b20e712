/*
 * Draws the site-law chart on log-log axes. RangeOf chooses whole decades that cover the events,
 * the target and its design distances, and the law at the chosen ends, with each axis capped at
 * kMostDecades. DrawSiteLawChart maps log10 values into the box with that range. It draws the
 * grid, ticks, frame and titles, then the target line, the bound of a fitted law, the law, the
 * event squares and a legend. LawInWords gives the law's text lines, the first of which also
 * labels the law in the legend.
 */
#include "sitelaw/SiteLawChart.h"

#include <algorithm>
#include <cmath>

#include "common/Conversions.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/Significant.h"
#include "views/ChartLegend.h"

namespace gvx::sitelaw {

namespace {

// Wider than this the chart would be a band of grid lines: the decades kept
// are those around the events.
constexpr int32_t kMostDecades = 8;

std::string DecadeLabel(int32_t k) {
  // Decades 10^0 to 10^9 are written whole, 10^-1 to 10^-6 with as many decimals as the exponent
  // (0.001 for -3), and others as "1E" and the exponent, as in 1E12 or 1E-8.
  if (k >= 0 && k <= 9) return IntToStr(static_cast<int64_t>(std::llround(std::pow(10.0, k))));
  if (k < 0 && k >= -6) return fixed(std::pow(10.0, k), 15, -k);
  return "1E" + IntToStr(k);
}

std::string Unit(PeakKind kind) { return kind == PeakKind::Airblast ? "Pa" : "mm/s"; }

}  // namespace

ChartRange RangeOf(const SiteLawChartData& d) {
  std::vector<double> xs, ys;
  for (const BlastEvent& e : d.events) {
    xs.push_back(std::log10(e.scaledDistance));
    ys.push_back(std::log10(e.peak));
  }
  if (d.target && *d.target > 0) {
    ys.push_back(std::log10(*d.target));
    const DesignDistances at = DesignFor(d.law, *d.target);
    // The design distances widen the x range only when DesignFor found them without a problem.
    if (at.problems.empty()) {
      xs.push_back(std::log10(at.sd50));
      if (at.sdBound) xs.push_back(std::log10(*at.sdBound));
    }
  }
  auto finite = [](std::vector<double>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
  };
  finite(xs);
  if (xs.empty()) xs = {1, 2};  // a given law alone: 10 to 100
  ChartRange r;
  r.xLow = Round(std::floor(*std::min_element(xs.begin(), xs.end())));
  // Example: log10 SD from 1.3 to 2.7 gives decades 1 to 3. A single value of 2 gives 2 to 3,
  // since an axis spans at least one decade.
  r.xHigh = std::max(r.xLow + 1, Round(std::ceil(*std::max_element(xs.begin(), xs.end()))));
  // A wider x range keeps its low end and loses the high one: 0 to 12 becomes 0 to 8.
  r.xHigh = std::min(r.xHigh, r.xLow + kMostDecades);
  // The law at both ends of the distances shown.
  for (int32_t x : {r.xLow, r.xHigh}) ys.push_back(d.law.a + d.law.b * x);
  finite(ys);
  if (ys.empty()) ys = {0, 1};
  r.yLow = Round(std::floor(*std::min_element(ys.begin(), ys.end())));
  r.yHigh = std::max(r.yLow + 1, Round(std::ceil(*std::max_element(ys.begin(), ys.end()))));
  if (r.yHigh - r.yLow > kMostDecades) {
    // Keep the events' decades: the law's far ends give way.
    double top = -1e300;
    for (const BlastEvent& e : d.events) top = std::max(top, std::log10(e.peak));
    if (d.target) top = std::max(top, std::log10(*d.target));
    // Example: ys from -4 to 6 with a highest event peak of log 2.3 give yHigh min(6, 3 + 1) = 4
    // and yLow -4. Without events or a target, yHigh stays and only yLow rises to yHigh - 8.
    if (top > -1e300) r.yHigh = std::min(r.yHigh, Round(std::ceil(top)) + 1);
    r.yLow = r.yHigh - kMostDecades;
  }
  return r;
}

void DrawSiteLawChart(Canvas& c, const SiteLawChartData& d, const ChartBox& box) {
  const ChartRange r = RangeOf(d);
  // One unit is a pixel of a 96 dpi image; a page scales it.
  const double unit = ChartUnit(c);
  auto u = [&](double v) { return Round(v * unit); };
  const double w = box.right - box.left, h = box.bottom - box.top;
  // Both maps are linear in log10 values; py subtracts from the bottom because screen y grows
  // downward.
  auto px = [&](double x) { return box.left + Round((x - r.xLow) / (r.xHigh - r.xLow) * w); };
  auto py = [&](double y) { return box.bottom - Round((y - r.yLow) / (r.yHigh - r.yLow) * h); };
  const int32_t lineHeight = ChartLineHeight(c);

  c.SetFontName("Arial");
  c.SetFontSize(8);
  c.SetFontColor(clBlack);
  c.SetBrushColor(clWhite);
  c.SetPenWidth(u(1));
  // Grid: every decade, and 2 to 9 within it as short ticks on the axes.
  for (int32_t k = r.xLow; k <= r.xHigh; ++k) {
    const int32_t x = px(k);
    c.SetPenColor(kChartGrid);
    c.MoveTo(x, box.top);
    c.LineTo(x, box.bottom);
    const std::string label = DecadeLabel(k);
    c.TextOut(x - c.TextWidth(label) / 2, box.bottom + u(6), label);
    // The last decade gets its line and label but no minor ticks, which would fall outside the
    // box.
    if (k == r.xHigh) break;
    c.SetPenColor(clBlack);
    for (int m = 2; m <= 9; ++m) {
      const int32_t xm = px(k + std::log10(m));
      c.MoveTo(xm, box.bottom);
      c.LineTo(xm, box.bottom - u(4));
    }
  }
  for (int32_t k = r.yLow; k <= r.yHigh; ++k) {
    const int32_t y = py(k);
    c.SetPenColor(kChartGrid);
    c.MoveTo(box.left, y);
    c.LineTo(box.right, y);
    const std::string label = DecadeLabel(k);
    const int32_t width = c.TextWidth(label);
    // When the canvas reports a width of 0, the label's offset is estimated from its number of
    // characters.
    c.TextOut(box.left - u(6) - (width > 0 ? width : u(6) * static_cast<int32_t>(label.size())), y - lineHeight / 2,
              label);
    if (k == r.yHigh) break;
    c.SetPenColor(clBlack);
    for (int m = 2; m <= 9; ++m) {
      const int32_t ym = py(k + std::log10(m));
      c.MoveTo(box.left, ym);
      c.LineTo(box.left + u(4), ym);
    }
  }
  c.SetPenColor(clBlack);
  c.MoveTo(box.left, box.top);
  for (auto [x, y] : {std::pair{box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom},
                      {box.left, box.top}})
    c.LineTo(x, y);
  const bool air = d.kind == PeakKind::Airblast;
  const std::string xTitle = air ? "scaled distance D/W^1/3 (m/kg^1/3)" : "scaled distance D/W^1/2 (m/kg^1/2)";
  c.TextOut((box.left + box.right) / 2 - c.TextWidth(xTitle) / 2, box.bottom + u(6) + lineHeight, xTitle);
  const std::string yTitle = (air ? "overpressure peak (" : d.kind == PeakKind::VectorSum ? "peak vector sum (" : "PPV (") +
                             Unit(d.kind) + ")";
  c.TextOut(box.left, box.top - lineHeight - u(4), yTitle);

  // A curve of log10 values sampled across the chart, broken where it leaves it.
  auto curve = [&](Couleur colour, auto&& f) {
    c.SetPenColor(colour);
    c.SetPenWidth(u(2));
    bool inside = false;
    constexpr int kSteps = 200;
    for (int i = 0; i <= kSteps; ++i) {
      // 201 samples, evenly spaced in log10 SD from the left edge to the right.
      const double x = r.xLow + (r.xHigh - r.xLow) * static_cast<double>(i) / kSteps;
      const double y = f(x);
      // A sample that is not finite or lies outside the y range ends the stroke. The next sample
      // inside starts a new one with MoveTo, so the curve breaks at the edge instead of running
      // along it.
      const bool in = std::isfinite(y) && y >= r.yLow && y <= r.yHigh;
      if (in && inside)
        c.LineTo(px(x), py(y));
      else if (in)
        c.MoveTo(px(x), py(y));
      inside = in;
    }
    c.SetPenWidth(u(1));
  };
  // Drawn in this order, the law comes last and lies over the bound and the target where they
  // cross.
  if (d.target && *d.target > 0) curve(clGreen, [&](double) { return std::log10(*d.target); });
  if (d.law.fitted) curve(clRed, [&](double x) { return BoundLog10(d.law, x); });
  curve(clBlack, [&](double x) { return d.law.a + d.law.b * x; });

  c.SetPenColor(clBlue);
  c.SetBrushColor(clBlue);
  const int32_t half = u(3);
  for (const BlastEvent& e : d.events) {
    const double x = std::log10(e.scaledDistance), y = std::log10(e.peak);
    // Events outside the decades kept, possible after the caps, are not drawn but are still
    // counted in the legend.
    if (!(x >= r.xLow && x <= r.xHigh && y >= r.yLow && y <= r.yHigh)) continue;
    c.Rectangle(px(x) - half, py(y) - half, px(x) + half + 1, py(y) + half + 1);
  }
  c.SetBrushColor(clWhite);

  std::vector<LegendEntry> legend = {{clBlack, LawInWords(d).front()}};
  if (d.law.fitted)
    legend.push_back({clRed, "upper bound at " + fixed(d.law.confidence * 100, 15, 1) + " %"});
  if (d.target) legend.push_back({clGreen, "target " + Significant(*d.target, 3) + " " + Unit(d.kind)});
  if (!d.events.empty()) legend.push_back({clBlue, IntToStr(static_cast<int64_t>(d.events.size())) + " events", true});
  DrawLegend(c, legend, box.right, box.top, half, false);
}

std::vector<std::string> LawInWords(const SiteLawChartData& d) {
  const SiteLaw& law = d.law;
  const char* peak = d.kind == PeakKind::Airblast ? "overpressure = " : "PPV = ";
  // K gets 4 significant digits and beta 3 decimals, for example "PPV = 1234 x SD^-1.500 mm/s".
  std::vector<std::string> lines = {peak + Significant(law.k, 4) + " x SD^-" + fixed(law.beta, 15, 3) + " " +
                                    Unit(d.kind)};
  if (law.fitted) {
    lines.push_back(IntToStr(law.n) + " events, R2 " + (std::isnan(law.r2) ? std::string("undefined") : fixed(law.r2, 15, 4)) +
                    ", s " + fixed(law.s, 15, 4) + " in log10 units");
    lines.push_back("upper bound at " + fixed(law.confidence * 100, 15, 1) + " %: t " + fixed(law.t, 15, 3) + " with " +
                    IntToStr(law.n - 2) + " degrees of freedom");
    // A weak fit is said in words: the line alone would look as sure as any.
    if (law.r2 < 0.5)
      lines.push_back("R2 below 0.5: the law explains little of the spread of these peaks; the bound matters more");
  } else {
    lines.push_back("law given, not fitted: no bound");
  }
  return lines;
}

}  // namespace gvx::sitelaw
