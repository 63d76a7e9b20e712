/*
 * Turns the two texts of the site-law window into numbers: an optional target peak and a list of
 * distances, each of which must be finite and above 0. The first bad value becomes a single
 * BadValue problem. CellsOf writes a computed design row as the four texts of its table cells.
 */
#include "sitelaw/DesignInput.h"

#include <cmath>

#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Fixed.h"
#include "sitelaw/Significant.h"

namespace gvx::sitelaw {

namespace {

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

DesignInput ParseDesignInput(std::string_view target, std::string_view distances) {
  DesignInput in;
  if (!IsBlank(target)) {
    double t = 0;
    if (!TryStrToFloat(target, t) || !std::isfinite(t) || !(t > 0)) {
      in.problems.push_back({ProblemKind::BadValue, 0, "The target '" + std::string(target) + "' is not a number above 0"});
      return in;
    }
    in.target = t;
  }
  // Commas split the list only when the decimal separator is a point. With a comma separator,
  // "2,5" is one distance; with a point, "10,20" gives 10 and 20.
  const std::string separators = DecimalSeparator() == ',' ? " \t;" : " \t;,";
  size_t from = 0;
  while (from < distances.size()) {
    const size_t start = distances.find_first_not_of(separators, from);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(distances.find_first_of(separators, start), distances.size());
    const std::string_view text = distances.substr(start, end - start);
    double d = 0;
    if (!TryStrToFloat(text, d) || !std::isfinite(d) || !(d > 0)) {
      in.problems.push_back(
          {ProblemKind::BadValue, 0, "The distance '" + std::string(text) + "' is not a number of metres above 0"});
      // One bad distance drops every distance already read, so a partial list is never used.
      in.distances.clear();
      return in;
    }
    in.distances.push_back(d);
    from = end;
  }
  return in;
}

DesignCells CellsOf(const DesignRow& r) {
  return {fixed(r.distance, 15, 1), Significant(r.charge50, 3), r.chargeBound ? Significant(*r.chargeBound, 3) : "",
          r.extrapolated.value_or(false) ? "extrapolated" : ""};
}

}  // namespace gvx::sitelaw
