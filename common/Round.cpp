#include "common/Round.h"

#include <cmath>
#include <limits>

namespace gvx {

namespace {
// nearbyint follows the current rounding mode, which is round-to-nearest-even
// unless someone changed it; rint/nearbyint never raise for halves.
double TiesToEven(double x) { return std::nearbyint(x); }
}  // namespace

int32_t Round(double x) {
  if (std::isnan(x)) return 0;
  const double r = TiesToEven(x);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int64_t Round64(double x) {
  if (std::isnan(x)) return 0;
  const double r = TiesToEven(x);
  if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

bool RoundFits(double x) {
  if (!std::isfinite(x)) return false;
  const double r = TiesToEven(x);
  return r <= 2147483647.0 && r >= -2147483648.0;
}

}  // namespace gvx
