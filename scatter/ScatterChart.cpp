/*
 * Turns a run's outcome into chart data and draws it. The chart is either a histogram of the
 * trials' PPV with P50, P95 and the limit marked, or a delay scan's P50 and P95 lines with the
 * best delay marked. RunChart and BestDelayChart move the sorted PPV vectors out of the Outcome,
 * so each should be called once per outcome. DrawScatterChart picks axis ranges with Around and
 * TickStep and maps values to pixels through px and py. It then draws in layers: grid and labels,
 * the data, the frame, and the legend on top. ResultsInWords gives the same figures as lines of
 * text.
 */
#include "scatter/ScatterChart.h"

#include <algorithm>
#include <cmath>

#include "common/Conversions.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "scatter/ScatterInput.h"
#include "views/ChartLegend.h"

namespace gvx::scatter {

namespace {

// Fill of the histogram bars; the bars are outlined with the blue pen.
constexpr Couleur kBars{120, 150, 230};

// Decimals enough to tell ticks `step` apart.
int32_t Decimals(double step) { return std::clamp(static_cast<int32_t>(std::ceil(-std::log10(step) - 1e-9)), 0, 6); }

// Ticks from the first multiple of step at or above low up to high.
std::vector<double> Ticks(double low, double high, double step) {
  std::vector<double> t;
  // Each tick is k * step rather than a running sum, so errors do not build up. The 1e-9 margins
  // keep both ends when low or high sit a hair off a multiple: low 0, high 1, step 0.2 gives 0,
  // 0.2, 0.4, 0.6, 0.8, 1. The step must be above 0 or the loop never ends.
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) t.push_back(k * step);
  return t;
}

// A value range widened to whole ticks, never empty.
struct Range {
  // Defaults describe the range 0 to 1 with a step of 1.
  double low = 0, high = 1, step = 1;
};
Range Around(double low, double high, int32_t most) {
  // An empty or reversed range, or NaN, is padded by 5 % of |low|, at least 0.5. For low = high =
  // 100 this gives 95 to 105.
  if (!(high > low)) {
    const double pad = std::max(std::fabs(low) * 0.05, 0.5);
    low -= pad;
    high += pad;
  }
  Range r;
  r.step = TickStep(high - low, most);
  // The ends are rounded outward to whole steps. For 0.3 to 7.8 with most 10, the step is 1 and
  // the range becomes 0 to 8.
  r.low = std::floor(low / r.step) * r.step;
  r.high = std::ceil(high / r.step) * r.step;
  return r;
}

}  // namespace

// Only the sorted PPV are moved out of the distribution; the spread and the scan are copied, so
// the outcome keeps its scan.
ChartData RunChart(const Request& request, Outcome& outcome) {
  Distribution& d = outcome.distribution;
  return ChartData{std::move(d.ppvSorted), d.ppv, request.limit, outcome.share, outcome.scan,
                   RunTitle(request.times.size(), request.settings)};
}

std::optional<ChartData> BestDelayChart(const Request& request, Outcome& outcome) {
  // A chart exists only when the best delay's trials were run and the scan has rows, since
  // scan->best indexes those rows.
  if (!outcome.best || !outcome.scan || outcome.scan->rows.empty()) return std::nullopt;
  const std::string title = "Best delay " + fixed(outcome.scan->rows[outcome.scan->best].delayMs, 15, 2) +
                            " ms: " + RunTitle(request.times.size(), request.settings);
  // The scan is left out so that DrawScatterChart draws this chart as a histogram.
  return ChartData{std::move(outcome.best->ppvSorted), outcome.best->ppv, request.limit, outcome.bestShare,
                   std::nullopt, title};
}

Histogram HistogramOf(const std::vector<double>& values, int32_t bins) {
  Histogram h;
  // A bin count below 1 becomes 1, so counts is never empty.
  bins = std::max(bins, 1);
  h.counts.assign(static_cast<size_t>(bins), 0);
  if (values.empty()) return h;
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  if (!(*hi > *lo)) {
    // All equal: one bar, centred on the value, in the middle of a narrow range.
    h.width = std::max(std::fabs(*lo) * 0.01, 1e-3);
    // Places the single bar in the middle bin. With 5 bins and every value 200: the width is 2,
    // the low is 200 - 2 * 2.5 = 195, and bin 2 spans 199 to 201.
    h.low = *lo - h.width * (bins / 2 + 0.5);
    h.counts[static_cast<size_t>(bins / 2)] = static_cast<int64_t>(values.size());
    return h;
  }
  h.low = *lo;
  h.width = (*hi - *lo) / bins;
  for (double v : values) {
    const auto k = static_cast<int64_t>(std::floor((v - h.low) / h.width));
    // The largest value would land at index bins and is clamped into the last bar. For values 0 to
    // 10 in 5 bins, v = 10 gives k = 5, which becomes 4.
    ++h.counts[static_cast<size_t>(std::clamp<int64_t>(k, 0, bins - 1))];
  }
  return h;
}

double TickStep(double range, int32_t most) {
  const double raw = range / std::max(most, 1);
  // The power of ten at or below the raw step.
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= raw * (1 - 1e-9)) return m * decade;
  return 10 * decade;
}

void DrawScatterChart(Canvas& c, const ChartData& d, const ChartBox& a) {
  const double unit = ChartUnit(c);
  // Scales a length by the canvas's chart unit and rounds it to whole pixels.
  auto u = [&](double v) { return Round(v * unit); };
  const int32_t lineHeight = ChartLineHeight(c);
  c.SetFontName("Arial");
  c.SetFontSize(8);
  c.SetFontColor(clBlack);
  c.SetBrushColor(clWhite);
  c.SetPenWidth(u(1));

  // A scan with no rows falls back to the histogram of d.ppv.
  const bool scan = d.scan && !d.scan->rows.empty();
  Range x, y;
  Histogram h;
  if (scan) {
    const auto& rows = d.scan->rows;
    // The first and last rows' delays set the x range, with at most 10 intervals. The y range runs
    // from 0 to 5 % above the highest P95.
    x = Around(rows.front().delayMs, rows.back().delayMs, 10);
    double top = 0;
    for (const ScanRow& r : rows) top = std::max(top, r.ppv.p95);
    y = Around(0, top * 1.05, 8);
  } else {
    // The number of bins is the square root of the trial count, clamped to 5 to 40. For example,
    // 400 trials give 20 bins, 10 give 5, and 10000 give 40.
    const int32_t bins = std::clamp(static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(d.ppv.size())))), 5, 40);
    h = HistogramOf(d.ppv, bins);
    // The right edge of the last bar.
    const double hi = h.low + h.width * static_cast<double>(h.counts.size());
    // The limit is taken into the x range so that its mark stays on the chart.
    x = Around(std::min(h.low, d.limit.value_or(h.low)), std::max(hi, d.limit.value_or(hi)), 10);
    // A limit on either end would be drawn under the frame: one more step there.
    if (d.limit && *d.limit >= x.high) x.high += x.step;
    if (d.limit && *d.limit <= x.low) x.low -= x.step;
    const int64_t most = h.counts.empty() ? 1 : *std::max_element(h.counts.begin(), h.counts.end());
    // Adds 10 % headroom above the tallest bar. A count of at least 1 keeps the range from being
    // empty when there are no trials.
    y = Around(0, static_cast<double>(std::max<int64_t>(most, 1)) * 1.1, 8);
    y.step = std::max(y.step, 1.0);  // whole trials
    // The high end is re-rounded for the widened step. For a tallest bar of 3: 3.3 gives step 0.5
    // and high 3.5; the step then becomes 1 and high becomes 4.
    y.high = std::ceil(y.high / y.step) * y.step;
  }
  const double w = a.right - a.left, hgt = a.bottom - a.top;
  auto px = [&](double v) { return a.left + Round((v - x.low) / (x.high - x.low) * w); };
  // Pixel y grows downward, so values are measured up from the bottom.
  auto py = [&](double v) { return a.bottom - Round((v - y.low) / (y.high - y.low) * hgt); };

  // Grid and tick labels.
  for (double t : Ticks(x.low, x.high, x.step)) {
    const int32_t xp = px(t);
    c.SetPenColor(kChartGrid);
    c.MoveTo(xp, a.top);
    c.LineTo(xp, a.bottom);
    const std::string label = fixed(t, 15, Decimals(x.step));
    // Each label is centred under its tick, u(6) below the frame.
    c.TextOut(xp - c.TextWidth(label) / 2, a.bottom + u(6), label);
  }
  for (double t : Ticks(y.low, y.high, y.step)) {
    const int32_t yp = py(t);
    c.SetPenColor(kChartGrid);
    c.MoveTo(a.left, yp);
    c.LineTo(a.right, yp);
    const std::string label = fixed(t, 15, Decimals(y.step));
    const int32_t width = c.TextWidth(label);
    // The labels end u(6) left of the frame. When TextWidth gives 0, the width is estimated at
    // u(6) per character.
    c.TextOut(a.left - u(6) - (width > 0 ? width : u(6) * static_cast<int32_t>(label.size())), yp - lineHeight / 2,
              label);
  }

  std::vector<LegendEntry> legend;
  if (scan) {
    const auto& rows = d.scan->rows;
    // Two passes over the rows: P50 in blue, then P95 in red, which is drawn over it.
    for (const auto& [colour, p95] : {std::pair{clBlue, false}, {clRed, true}}) {
      c.SetPenColor(colour);
      c.SetBrushColor(colour);
      c.SetPenWidth(u(2));
      for (size_t k = 0; k < rows.size(); ++k) {
        const int32_t xp = px(rows[k].delayMs), yp = py(p95 ? rows[k].ppv.p95 : rows[k].ppv.p50);
        // The first point only moves the pen; each later point extends the line.
        if (k == 0)
          c.MoveTo(xp, yp);
        else
          c.LineTo(xp, yp);
      }
      c.SetPenWidth(u(1));
      // Filled square markers with a half-size of u(2) around each point.
      const int32_t half = u(2);
      for (const ScanRow& r : rows) {
        const int32_t xp = px(r.delayMs), yp = py(p95 ? r.ppv.p95 : r.ppv.p50);
        c.Rectangle(xp - half, yp - half, xp + half + 1, yp + half + 1);
      }
    }
    // The brush is restored after the filled markers.
    c.SetBrushColor(clWhite);
    const ScanRow& best = rows[d.scan->best];
    c.SetPenColor(clGreen);
    c.SetPenWidth(u(2));
    // The best delay's full-height green line.
    c.MoveTo(px(best.delayMs), a.top);
    c.LineTo(px(best.delayMs), a.bottom);
    c.SetPenWidth(u(1));
    legend = {{clBlue, "P50"},
              {clRed, "P95"},
              {clGreen, "lowest P95 " + fixed(best.ppv.p95, 15, 2) + " mm/s at " + fixed(best.delayMs, 15, 2) + " ms"}};
  } else {
    c.SetPenColor(clBlue);
    c.SetBrushColor(kBars);
    for (size_t k = 0; k < h.counts.size(); ++k) {
      // Empty bins are skipped, so no flat outline is drawn on the axis.
      if (h.counts[k] == 0) continue;
      const double from = h.low + h.width * static_cast<double>(k);
      // Each bar runs from its bin's left edge to its right edge, from its count down to the
      // frame's bottom.
      c.Rectangle(px(from), py(static_cast<double>(h.counts[k])), px(from + h.width) + 1, a.bottom + 1);
    }
    c.SetBrushColor(clWhite);
    // A full-height vertical line at a value: 2 units wide, after which the pen width returns to
    // 1.
    auto mark = [&](double v, Couleur colour) {
      c.SetPenColor(colour);
      c.SetPenWidth(u(2));
      c.MoveTo(px(v), a.top);
      c.LineTo(px(v), a.bottom);
      c.SetPenWidth(u(1));
    };
    mark(d.spread.p50, clGreen);
    mark(d.spread.p95, clRed);
    legend = {{clGreen, "P50 " + fixed(d.spread.p50, 15, 2) + " mm/s"}, {clRed, "P95 " + fixed(d.spread.p95, 15, 2) + " mm/s"}};
    // The limit is marked last, over the percentile lines. Its legend text carries the share above
    // it only when one was computed.
    if (d.limit) {
      mark(*d.limit, clBlack);
      std::string text = "limit " + fixed(*d.limit, 15, 2) + " mm/s";
      if (d.share) text += ": " + fixed(d.share->percent, 15, 1) + " % above";
      legend.push_back({clBlack, text});
    }
  }

  // Frame and titles.
  c.SetPenColor(clBlack);
  // The frame is drawn after the data so that it lies over the bars and lines that reach the
  // edges.
  c.MoveTo(a.left, a.top);
  for (auto [xp, yp] : {std::pair{a.right, a.top}, {a.right, a.bottom}, {a.left, a.bottom}, {a.left, a.top}})
    c.LineTo(xp, yp);
  const std::string xTitle = scan ? "delay between holes (ms)" : "PPV (mm/s)";
  // The x title goes one line below the tick labels.
  c.TextOut((a.left + a.right) / 2 - c.TextWidth(xTitle) / 2, a.bottom + u(6) + lineHeight, xTitle);
  // The y title goes one line above the frame's top-left corner.
  c.TextOut(a.left, a.top - lineHeight - u(4), scan ? "PPV (mm/s)" : "trials");

  // On a white box, so that a mark under it does not cross the words.
  DrawLegend(c, legend, a.right, a.top, 0, true);
}

std::vector<std::string> ResultsInWords(const ChartData& d) {
  auto spread = [](const char* what, const Spread& s) {
    return std::string(what) + ": P5 " + fixed(s.p5, 15, 2) + ", P50 " + fixed(s.p50, 15, 2) + ", P95 " +
           fixed(s.p95, 15, 2) + ", max " + fixed(s.max, 15, 2) + " mm/s";
  };
  // The title, then the PPV's percentiles. The share line needs both a limit and a computed share;
  // the scan line needs a scan with rows.
  std::vector<std::string> lines = {d.title, spread("PPV", d.spread)};
  if (d.limit && d.share)
    lines.push_back("above " + fixed(*d.limit, 15, 2) + " mm/s: " + fixed(d.share->percent, 15, 1) +
                    " % of the trials (95 % Wilson interval " + fixed(d.share->low, 15, 1) + " to " +
                    fixed(d.share->high, 15, 1) + " %)");
  if (d.scan && !d.scan->rows.empty()) {
    const ScanRow& best = d.scan->rows[d.scan->best];
    lines.push_back("delay scan " + fixed(d.scan->rows.front().delayMs, 15, 2) + " to " +
                    fixed(d.scan->rows.back().delayMs, 15, 2) + " ms: lowest P95 " + fixed(best.ppv.p95, 15, 2) +
                    " mm/s at " + fixed(best.delayMs, 15, 2) + " ms");
  }
  return lines;
}

}  // namespace gvx::scatter
