#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Fixed.h"

namespace gvx::season {

// A number shown with `digits` significant digits (never fewer than its units),
// as fixed writes it: 1787, 26.8, 0.0410.
inline std::string Significant(double v, int digits) {
  int d = 0;
  if (v != 0 && std::isfinite(v)) d = digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
  return fixed(v, 15, std::clamp(d, 0, 9));
}

}  // namespace gvx::season
