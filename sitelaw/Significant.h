#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "common/Fixed.h"

namespace gvx::sitelaw {

// v with `digits` significant digits in the exponent form fixed writes
// ("1.00E-12"), for values too small for the tables' decimals.
inline std::string Exponent(double v, int digits) {
  int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  std::string mantissa = fixed(v / std::pow(10.0, e), 15, digits - 1);
  if (mantissa.find("10") == (v < 0 ? 1u : 0u)) {  // 9.996 rounded up to 10.00
    ++e;
    mantissa = fixed(v / std::pow(10.0, e), 15, digits - 1);
  }
  const int a = std::abs(e);
  return mantissa + "E" + (e < 0 ? "-" : "+") + (a < 10 ? "0" : "") + std::to_string(a);
}

// A number shown with `digits` significant digits (never fewer than its units),
// as fixed writes it: 1787, 26.8, 0.0410; in the exponent form when that
// would take more than 9 decimals.
inline std::string Significant(double v, int digits) {
  int d = 0;
  if (v != 0 && std::isfinite(v)) d = digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
  if (d > 9) return Exponent(v, digits);
  return fixed(v, 15, std::clamp(d, 0, 9));
}

// A number of a table's column with its `decimals`; a value that is not 0
// but would show as 0 gets three significant digits instead.
inline std::string Shown(double v, int decimals) {
  if (v == 0 || !std::isfinite(v) || std::fabs(v) >= 0.5 * std::pow(10.0, -decimals)) return fixed(v, 15, decimals);
  return Significant(v, 3);
}

}  // namespace gvx::sitelaw
