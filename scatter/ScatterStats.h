#pragma once
// Percentiles and the share of trials over a limit.
#include <cstdint>
#include <vector>

namespace gvx::scatter {

// The percentile p (0 .. 100) of values sorted ascending, by linear
// interpolation between the closest ranks: at position p/100·(N - 1) from
// the first (numpy's default, Hyndman and Fan's type 7). 0 for no values.
double Percentile(const std::vector<double>& sorted, double p);

// P5, P50, P95 and the largest.
struct Spread {
  double p5 = 0, p50 = 0, p95 = 0, max = 0;
};
Spread SpreadOf(std::vector<double> values);
// The same of values already sorted ascending.
Spread SpreadOfSorted(const std::vector<double>& sorted);

// The share of trials strictly above a limit, in percent, with its 95 %
// Wilson score interval (which stays inside 0 .. 100 and is sound for a
// share of 0 or of all).
struct Share {
  int64_t over = 0, trials = 0;
  double percent = 0, low = 0, high = 0;
};
Share ShareOver(const std::vector<double>& values, double limit);

}  // namespace gvx::scatter
