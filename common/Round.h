#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace gvx {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values saturate at the int32 limits and NaN gives 0, so no
// conversion is ever undefined; callers that must refuse such values check
// them first (see RoundFits). Inline: the traces call it for every sample.
inline int32_t Round(double x) {
  if (std::isnan(x)) return 0;
  // nearbyint follows the rounding mode, which is to-nearest-even unless changed.
  const double r = std::nearbyint(x);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Same rule on a 64-bit result (saturating).
inline int64_t Round64(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// True when Round(x) is exact, i.e. x is finite and its rounded value fits in int32.
inline bool RoundFits(double x) {
  if (!std::isfinite(x)) return false;
  const double r = std::nearbyint(x);
  return r <= 2147483647.0 && r >= -2147483648.0;
}

}  // namespace gvx
