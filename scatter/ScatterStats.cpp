/*
 * Order statistics and an over-limit share for the trial results. Percentile interpolates linearly
 * between two neighbouring sorted values, SpreadOfSorted takes four such values from one sorted
 * vector, and SpreadOf sorts a copy first.
 */
#include "scatter/ScatterStats.h"

#include <algorithm>
#include <cmath>

namespace gvx::scatter {

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // With {1, 2, 3, 4} and p = 50: position = 1.5, lo = 1, hi = 2, f = 0.5, giving 2 + 0.5·(3 − 2)
  // = 2.5. At p = 100, lo = hi = 3 and the last value comes back unchanged.
  const double position = p / 100 * static_cast<double>(sorted.size() - 1);
  const size_t lo = std::min(static_cast<size_t>(std::floor(position)), sorted.size() - 1);
  const size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double f = position - static_cast<double>(lo);
  return f == 0 ? sorted[lo] : sorted[lo] + f * (sorted[hi] - sorted[lo]);
}

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return SpreadOfSorted(values);
}

Spread SpreadOfSorted(const std::vector<double>& sorted) {
  Spread s;
  if (sorted.empty()) return s;
  s.p5 = Percentile(sorted, 5);
  s.p50 = Percentile(sorted, 50);
  s.p95 = Percentile(sorted, 95);
  s.max = sorted.back();
  return s;
}

Share ShareOver(const std::vector<double>& values, double limit) {
  Share s;
  s.trials = static_cast<int64_t>(values.size());
  s.over = std::count_if(values.begin(), values.end(), [limit](double v) { return v > limit; });
  // With no trials, over, percent, low and high all stay 0.
  if (s.trials == 0) return s;
  constexpr double z = 1.959963984540054;  // the normal quantile of 0.975
  const double n = static_cast<double>(s.trials), p = static_cast<double>(s.over) / n;
  const double z2 = z * z;
  // 0 trials over out of 10 gives centre and half both about 0.139, so percent 0 and an interval
  // of 0 to about 27.8; the max and min clamp rounding at the ends.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  s.percent = 100 * p;
  s.low = 100 * std::max(0.0, centre - half);
  s.high = 100 * std::min(1.0, centre + half);
  return s;
}

}  // namespace gvx::scatter
