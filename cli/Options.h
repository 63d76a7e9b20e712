#pragma once
// The numbers given to gvx's options.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Conversions.h"

namespace gvx::cli {

// The number N of "-j N" (or "-jN"); 0 when it is not a whole number of 1 or more.
inline int JobCount(const std::string& texte) {
  int32_t n = 0;
  return TryStrToInt(texte, n) && n >= 1 ? n : 0;
}

// -j N of the commands that run records in worker processes, into `jobs`.
inline constexpr const char* kJobsRefusal = "-j needs a number of processes, 1 or more";
template <typename Options>
std::string TakeJobs(Options& o, const std::string&, const std::vector<std::string>& v) {
  o.jobs = JobCount(v[0]);
  return o.jobs < 1 ? kJobsRefusal : "";
}

// A decimal number given to an option: with a point whatever the locale, or
// with the user's decimal separator; nullopt for anything else, and for
// values that are not finite.
inline std::optional<double> OptionNumber(const std::string& texte) {
  double v = 0;
  if (!(TryStrToFloat(texte, v, '.') || TryStrToFloat(texte, v)) || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace gvx::cli
