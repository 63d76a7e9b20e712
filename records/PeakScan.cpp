/*
 * Finds a channel's peak magnitude, ignoring 100 samples at each end.
 */
#include "records/PeakScan.h"

#include <algorithm>

namespace gvx {

int32_t LargestMagnitude(const TableauSignalsismique& v, int32_t n) {
  n = std::min(n, TailleMaxSignal);
  if (n < 201) return 0;
  int64_t best = 0;
  for (int32_t i = 100; i <= n - 101; ++i) {
    const int64_t s = v[static_cast<size_t>(i)];
    // Widened to int64 so negating INT32_MIN cannot overflow before the clamp below.
    best = std::max(best, s < 0 ? -s : s);
  }
  return static_cast<int32_t>(std::min<int64_t>(best, INT32_MAX));
}

}  // namespace gvx
