/*
 * Draws a log-log chart of velocity against frequency for a compliance verdict. ComplianceRangeOf
 * picks the decades from the examined points. The limit curve is sampled at LimitFrequencies
 * through standards::ExaminedLimit and broken wherever it leaves the chart. Marks, a ring on the
 * governing point, a legend row and the word-wrapped verdict then go under the box.
 * ComplianceChartMargins reserves the room all this takes outside the box, so it must set the same
 * 8-point Arial and wrap at the same width DrawComplianceChart uses.
 */
#include "views/ComplianceChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "common/Conversions.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "standards/VerdictText.h"
#include "views/ChartLegend.h"

namespace gvx {

namespace {

using standards::ExaminedPoint;
using standards::Rule;
using standards::Verdict;

// Wider than this the chart would be a band of grid lines.
constexpr int32_t kMostDecades = 7;
constexpr Couleur kMinorGrid{232, 232, 232};
constexpr Couleur kRing = clRed;
constexpr double kMmPerInch = 25.4;

// A logarithm needs a positive, finite frequency and velocity.
bool Placeable(const ExaminedPoint& p) {
  return p.frequency > 0 && p.velocity > 0 && std::isfinite(p.frequency) && std::isfinite(p.velocity);
}

// The marks of the channels: the traces' colours (radial and transverse are
// both blue there, so the transverse mark is hollow).
struct Mark {
  const char* channel;
  Couleur colour;
  bool hollow;
};
constexpr Mark kMarks[] = {{"radial", clBlue, false}, {"transverse", clBlue, true}, {"vertical", clGreen, false}};

// An unknown channel name falls back to the first, radial mark.
const Mark& MarkOf(const char* channel) {
  for (const Mark& m : kMarks)
    if (std::string_view(channel) == m.channel) return m;
  return kMarks[0];
}

// The brush goes back to white afterwards so that later rectangles are not filled in the mark's
// colour.
void DrawMark(Canvas& c, const Mark& m, int32_t x, int32_t y, int32_t half) {
  c.SetPenColor(m.colour);
  c.SetBrushColor(m.hollow ? clWhite : m.colour);
  c.Rectangle(x - half, y - half, x + half + 1, y + half + 1);
  c.SetBrushColor(clWhite);
}

// A ring of radius r around (x, y), as a polygon fine enough to look round.
void DrawRing(Canvas& c, int32_t x, int32_t y, int32_t r) {
  constexpr int kSides = 32;
  c.MoveTo(x + r, y);
  for (int k = 1; k <= kSides; ++k) {
    const double a = 2.0 * M_PI * k / kSides;
    // The y offset is subtracted because y grows downward on the canvas.
    c.LineTo(x + Round(r * std::cos(a)), y - Round(r * std::sin(a)));
  }
}

// Exponents 0 to 9 give whole numbers, such as 2 giving "100". Exponents -1 to -6 give -k
// decimals. Any other exponent gives E form, such as -7 giving "1E-7".
std::string DecadeLabel(int32_t k) {
  if (k >= 0 && k <= 9) return IntToStr(static_cast<int64_t>(std::llround(std::pow(10.0, k))));
  if (k < 0 && k >= -6) return fixed(std::pow(10.0, k), 15, -k);
  return "1E" + IntToStr(k);
}

// The index of the governing point: the first of the largest ratio, as the
// verdicts pick it; -1 when there is none.
int32_t Governing(const Verdict& v) {
  // The strict > keeps the first of equal ratios, and non-finite ratios never win.
  int32_t best = -1;
  for (size_t i = 0; i < v.examined.size(); ++i)
    if (std::isfinite(v.examined[i].ratio) && (best < 0 || v.examined[i].ratio > v.examined[best].ratio))
      best = static_cast<int32_t>(i);
  return best;
}

// For example, 4 characters at 72 dpi come to 4 * 8 * 1 * 0.5 = 16 pixels.
int32_t TextWidthOr(Canvas& c, const std::string& s) {
  const int32_t w = c.TextWidth(s);
  if (w > 0) return w;
  // A canvas that cannot measure: about half an em per character.
  return Round(static_cast<double>(s.size()) * 8.0 * c.DpiX() / 72.0 * 0.5);
}

// Runs of whitespace become single spaces, and leading and trailing whitespace goes.
std::string ClosedUp(const std::string& line) {
  std::istringstream in(line);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

}  // namespace

bool HasComplianceChart(const standards::Rule& rule) { return rule.quantity != standards::Quantity::Overpressure; }

// rfind with position 0 only matches at the start, so this is a prefix test.
bool InchRule(const Rule& rule) { return rule.name.rfind("usbm", 0) == 0 || rule.name.rfind("30cfr", 0) == 0; }

ComplianceRange ComplianceRangeOf(const Verdict& verdict) {
  // The default range is 1 to 100 Hz and 0.1 to 100 mm/s. Points only widen it: a frequency of 250
  // gives ceil(log10 250) = ceil(2.398) = 3, so fHigh becomes 3.
  ComplianceRange r{0, 2, -1, 2};
  for (const ExaminedPoint& p : verdict.examined) {
    if (!Placeable(p)) continue;
    r.fLow = std::min(r.fLow, Round(std::floor(std::log10(p.frequency))));
    r.fHigh = std::max(r.fHigh, Round(std::ceil(std::log10(p.frequency))));
    r.vLow = std::min(r.vLow, Round(std::floor(std::log10(p.velocity))));
    r.vHigh = std::max(r.vHigh, Round(std::ceil(std::log10(p.velocity))));
  }
  // Points far out give way to the usual decades.
  r.fLow = std::max(r.fLow, 2 - kMostDecades);
  r.fHigh = std::min(r.fHigh, kMostDecades);
  r.vLow = std::max(r.vLow, 2 - kMostDecades);
  r.vHigh = std::min(r.vHigh, kMostDecades - 1);
  return r;
}

// Returns steps + 1 log-spaced frequencies, with steps at least 2. The ends are set exactly, so
// pow rounding cannot push them out of range.
std::vector<double> LimitFrequencies(const Rule& rule, double fLow, double fHigh, int32_t steps) {
  std::vector<double> fs;
  steps = std::max(steps, 2);
  const double a = std::log10(fLow), b = std::log10(fHigh);
  for (int32_t i = 0; i <= steps; ++i) fs.push_back(std::pow(10.0, a + (b - a) * i / steps));
  fs.front() = fLow;
  fs.back() = fHigh;
  std::vector<double> corners;
  for (const standards::Corner& c : rule.corners) corners.push_back(c.frequency);
  for (const standards::Step& s : rule.steps)
    if (std::isfinite(s.bound)) corners.push_back(s.bound);
  if (rule.quantity == standards::Quantity::WeightedVelocity) corners.insert(corners.end(), {1.0, 5.0, 30.0, 100.0});
  // Each corner or finite step bound also adds its two neighbouring doubles. A jump in the limit
  // then shows as a near-vertical edge instead of a slope across a sample gap. Sorting and unique
  // remove the repeats.
  for (double f : corners) {
    for (double x : {std::nextafter(f, 0.0), f, std::nextafter(f, std::numeric_limits<double>::infinity())})
      if (x >= fLow && x <= fHigh) fs.push_back(x);
  }
  std::sort(fs.begin(), fs.end());
  fs.erase(std::unique(fs.begin(), fs.end()), fs.end());
  return fs;
}

// Each line of the verdict text is wrapped greedily at width. A single word wider than width still
// gets a line of its own. A blank line of text yields no line.
std::vector<std::string> VerdictLines(Canvas& c, const Verdict& verdict, int32_t width) {
  std::vector<std::string> lines;
  std::istringstream text(standards::VerdictText(verdict));
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(ClosedUp(line));
    std::string word, current;
    while (words >> word) {
      const std::string longer = current.empty() ? word : current + " " + word;
      if (!current.empty() && TextWidthOr(c, longer) > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = longer;
      }
    }
    if (!current.empty()) lines.push_back(current);
  }
  return lines;
}

// The bottom margin holds the decade labels, the axis title and the legend row as three lines. It
// adds the wrapped verdict plus one line for the not-shown note. With an inch rule, the third
// margin widens to u(44) for the in/s labels.
ComplianceMargins ComplianceChartMargins(Canvas& c, const Rule& rule, const Verdict& verdict, int32_t width) {
  const double unit = ChartUnit(c);
  auto u = [&](double v) { return Round(v * unit); };
  c.SetFontName("Arial");
  c.SetFontSize(8);
  const int32_t line = ChartLineHeight(c);
  // This must match the width used at 1054: the box width + u(40).
  const int32_t lines = static_cast<int32_t>(VerdictLines(c, verdict, width + u(40)).size()) + 1;
  return {u(44), line + u(6), InchRule(rule) ? u(44) : u(12), u(6) + 3 * line + u(8) + lines * line};
}

void DrawComplianceChart(Canvas& c, const Rule& rule, const standards::Settings& settings, const Verdict& verdict,
                         const ChartBox& box) {
  const ComplianceRange r = ComplianceRangeOf(verdict);
  const double unit = ChartUnit(c);
  auto u = [&](double v) { return Round(v * unit); };
  const double w = box.right - box.left, h = box.bottom - box.top;
  // px and py map a decade exponent to pixels, with py inverted. For example, with decades 0..2
  // and w = 400, 10 Hz (exponent 1) lands at left + 200.
  auto px = [&](double x) { return box.left + Round((x - r.fLow) / (r.fHigh - r.fLow) * w); };
  auto py = [&](double y) { return box.bottom - Round((y - r.vLow) / (r.vHigh - r.vLow) * h); };
  c.SetFontName("Arial");
  c.SetFontSize(8);
  c.SetFontColor(clBlack);
  c.SetBrushColor(clWhite);
  const int32_t line = ChartLineHeight(c);

  // Grid: every decade, and 2 to 9 within it, lighter.
  c.SetPenWidth(u(1));
  // Minor lines sit at k + log10(m). For example, m = 2 in decade 1 gives 1.301, which is 20 Hz.
  for (int32_t k = r.fLow; k < r.fHigh; ++k)
    for (int m = 2; m <= 9; ++m) {
      c.SetPenColor(kMinorGrid);
      c.MoveTo(px(k + std::log10(m)), box.top);
      c.LineTo(px(k + std::log10(m)), box.bottom);
    }
  for (int32_t k = r.vLow; k < r.vHigh; ++k)
    for (int m = 2; m <= 9; ++m) {
      c.SetPenColor(kMinorGrid);
      c.MoveTo(box.left, py(k + std::log10(m)));
      c.LineTo(box.right, py(k + std::log10(m)));
    }
  // The decade lines come after the minor ones so that they are drawn on top. Each label is
  // centred under its line.
  for (int32_t k = r.fLow; k <= r.fHigh; ++k) {
    c.SetPenColor(kChartGrid);
    c.MoveTo(px(k), box.top);
    c.LineTo(px(k), box.bottom);
    const std::string label = DecadeLabel(k);
    c.TextOut(px(k) - c.TextWidth(label) / 2, box.bottom + u(4), label);
  }
  for (int32_t k = r.vLow; k <= r.vHigh; ++k) {
    c.SetPenColor(kChartGrid);
    c.MoveTo(box.left, py(k));
    c.LineTo(box.right, py(k));
    const std::string label = DecadeLabel(k);
    // The velocity labels are right-aligned u(5) left of the box and centred on their line.
    c.TextOut(box.left - u(5) - TextWidthOr(c, label), py(k) - line / 2, label);
  }
  c.SetPenColor(clBlack);
  c.MoveTo(box.left, box.top);
  for (auto [x, y] : {std::pair{box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom},
                      {box.left, box.top}})
    c.LineTo(x, y);
  const std::string xTitle = "frequency (Hz)";
  c.TextOut((box.left + box.right) / 2 - c.TextWidth(xTitle) / 2, box.bottom + u(4) + line, xTitle);
  c.TextOut(box.left - u(40), box.top - line - u(4), "velocity (mm/s)");
  if (InchRule(rule)) {
    // The in/s axis: its decades where they fall on the mm/s scale.
    const std::string title = "in/s";
    c.TextOut(box.right + u(40) - TextWidthOr(c, title), box.top - line - u(4), title);
    // log10(25.4) is about 1.405, so the in/s decade k lies at mm/s exponent k + 1.405. For
    // example, 1 in/s sits at 25.4 mm/s. Each candidate is range-checked, so the loop can start
    // low.
    for (int32_t k = r.vLow - 2; k <= r.vHigh; ++k) {
      const double y = k + std::log10(kMmPerInch);
      if (y < r.vLow || y > r.vHigh) continue;
      c.MoveTo(box.right, py(y));
      c.LineTo(box.right + u(4), py(y));
      c.TextOut(box.right + u(6), py(y) - line / 2, DecadeLabel(k));
    }
  }

  // The limit, from the function the verdict uses, broken where it leaves the chart.
  c.SetPenColor(clBlack);
  c.SetPenWidth(u(2));
  // inside records whether the pen is on the chart. Any sample off the scales or not finite ends
  // the stroke, and the next sample inside starts a new one with MoveTo.
  bool inside = false;
  PointPixel last{};
  for (double f : LimitFrequencies(rule, std::pow(10.0, r.fLow), std::pow(10.0, r.fHigh),
                                   std::max<int32_t>(400, box.right - box.left))) {
    const double v = standards::ExaminedLimit(rule, settings, f);
    const bool in = v > 0 && std::isfinite(v) && std::log10(v) >= r.vLow && std::log10(v) <= r.vHigh;
    if (!in) {
      inside = false;
      continue;
    }
    const PointPixel p{px(std::log10(f)), py(std::log10(v))};
    // A pixel equal to the last one is skipped, so no zero-length segments are drawn.
    if (!inside)
      c.MoveTo(p.x, p.y);
    else if (p != last)
      c.LineTo(p.x, p.y);
    last = p;
    inside = true;
  }
  c.SetPenWidth(u(1));

  // The points, then the governing one ringed. A point with no logarithm, or
  // beyond the decades the chart keeps, is counted under it instead.
  auto shown = [&](const ExaminedPoint& p) {
    if (!Placeable(p)) return false;
    const double x = std::log10(p.frequency), y = std::log10(p.velocity);
    return x >= r.fLow && x <= r.fHigh && y >= r.vLow && y <= r.vHigh;
  };
  // The half-width is at least 2, so marks stay visible at a small unit.
  const int32_t half = std::max(2, u(3));
  int32_t hidden = 0;
  for (const ExaminedPoint& p : verdict.examined) {
    if (!shown(p)) {
      ++hidden;
      continue;
    }
    DrawMark(c, MarkOf(p.channel), px(std::log10(p.frequency)), py(std::log10(p.velocity)), half);
  }
  const int32_t g = Governing(verdict);
  // The ring is drawn only when the governing point is itself on the chart.
  if (g >= 0 && shown(verdict.examined[g])) {
    c.SetPenColor(kRing);
    c.SetPenWidth(u(2));
    DrawRing(c, px(std::log10(verdict.examined[g].frequency)), py(std::log10(verdict.examined[g].velocity)), u(7));
    c.SetPenWidth(u(1));
  }

  // The legend in one row under the axis title, then the verdict in words.
  int32_t x = box.left - u(40);
  const int32_t ly = box.bottom + u(4) + 2 * line + u(4);
  auto entry = [&](const std::string& text) {
    c.SetFontColor(clBlack);
    c.TextOut(x, ly, text);
    x += TextWidthOr(c, text) + u(14);
  };
  c.SetPenColor(clBlack);
  c.SetPenWidth(u(2));
  c.MoveTo(x, ly + line / 2);
  c.LineTo(x + u(16), ly + line / 2);
  c.SetPenWidth(u(1));
  x += u(20);
  entry("limit, " + rule.name);
  for (const Mark& m : kMarks) {
    int32_t n = 0;
    // The bool adds 0 or 1, so each count covers only the points shown for that channel.
    for (const ExaminedPoint& p : verdict.examined) n += std::string_view(p.channel) == m.channel && shown(p);
    DrawMark(c, m, x + half, ly + line / 2, half);
    x += 2 * half + u(4);
    entry(std::string(m.channel) + " (" + IntToStr(n) + ")");
  }
  c.SetPenColor(kRing);
  c.SetPenWidth(u(2));
  DrawRing(c, x + u(5), ly + line / 2, u(5));
  c.SetPenWidth(u(1));
  x += u(14);
  entry("governing point");
  c.SetPenColor(clBlack);
  int32_t y = ly + line + u(4);
  // The margins keep a line for this.
  if (hidden > 0) {
    c.TextOut(box.left - u(40), y,
              IntToStr(hidden) + (hidden == 1 ? " point" : " points") + " not shown: at 0 Hz, 0 mm/s or off the scales");
    y += line;
  }
  for (const std::string& s : VerdictLines(c, verdict, box.right - box.left + u(40))) {
    c.TextOut(box.left - u(40), y, s);
    y += line;
  }
}

}  // namespace gvx
