/*
 * Fits log10 peak against log10 scaled distance by ordinary least squares. It gives the law's
 * predicted peak and a one-sided upper prediction bound. FitSiteLaw refuses, with one Refused
 * problem, before any arithmetic when the input cannot give a slope, and after the fit when a
 * result is not finite or not usable. On success it keeps the mean, sum of squares, spread and
 * Student quantile that BoundLog10 needs later. GivenLaw builds a law from K and beta with fitted
 * left false, so Bound gives nullopt for it.
 */
#include "sitelaw/SiteLaw.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <utility>

#include <boost/math/distributions/students_t.hpp>

namespace gvx::sitelaw {

namespace {

// A number for a message: its shortest exact text, which tells close ones apart.
std::string Short(double v) {
  char buffer[32];
  // to_chars without a format writes the shortest text that reads back as the same double: 0.1
  // prints as "0.1", and two close values print differently.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// No law, and why.
LawFit NoFit(std::string why) { return {std::nullopt, {{ProblemKind::Refused, 0, std::move(why)}}}; }

}  // namespace

LawFit FitSiteLaw(const std::vector<double>& scaledDistance, const std::vector<double>& peak, double confidence,
                  const std::vector<double>& resolution) {
  // Pairs beyond the shorter vector are ignored.
  const size_t n = std::min(scaledDistance.size(), peak.size());
  // Student's quantile is only asked where a one-sided upper bound means something.
  if (!(confidence > 0.5 && confidence < 1)) {
    return NoFit("the confidence must be above 0.5 and below 1");
  }
  if (n < 3) {
    return NoFit("fewer than 3 usable events (" + std::to_string(n) + "): no fit");
  }
  for (size_t i = 0; i < n; ++i)
    if (!Usable(scaledDistance[i]) || !Usable(peak[i])) {
      return NoFit("a scaled distance or a peak is not a finite number above 0: no fit");
    }
  // Every event at one scaled distance, within the precision of each: one
  // point, whatever the rounding makes of it, and no slope.
  {
    double lowest = -HUGE_VAL, highest = HUGE_VAL;  // the largest lower end, the smallest upper end
    for (size_t i = 0; i < n; ++i) {
      // A missing resolution counts as 0, raised to kLeastResolution. Example: 100 and 101 at
      // 0.005 give lowest max(99.5, 100.495) = 100.495 and highest min(100.5, 101.505) = 100.5.
      // Since 100.495 < 100.5, both are one point.
      const double r = std::max(i < resolution.size() ? resolution[i] : 0.0, kLeastResolution);
      lowest = std::max(lowest, scaledDistance[i] * (1 - r));
      highest = std::min(highest, scaledDistance[i] * (1 + r));
    }
    if (lowest < highest) {
      const auto [lo, hi] = std::minmax_element(scaledDistance.begin(), scaledDistance.begin() + static_cast<long>(n));
      return NoFit(*lo == *hi ? "every event is at the same scaled distance: no fit"
                       : "every event is at the same scaled distance (" + Short(*lo) + " to " + Short(*hi) +
                             ") within the precision of the distances and charges given: no fit");
    }
  }
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = std::log10(scaledDistance[i]);
    y[i] = std::log10(peak[i]);
  }
  // Two passes: deviations from the means keep the sums exact enough when
  // the distances are large and close together.
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxx = 0, sxy = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = x[i] - mx, dy = y[i] - my;
    sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  // Still checked after the overlap test, since the sums are computed from the log10 values.
  if (!(sxx > 0)) {
    return NoFit("every event is at the same scaled distance: no fit");
  }
  SiteLaw law;
  law.fitted = true;
  law.n = static_cast<int>(n);
  law.b = sxy / sxx;
  law.a = my - law.b * mx;
  law.k = std::pow(10.0, law.a);
  law.beta = -law.b;
  double sse = 0;
  for (size_t i = 0; i < n; ++i) {
    const double r = y[i] - (law.a + law.b * x[i]);
    sse += r * r;
  }
  // syy is 0 only when every log peak equals the mean, i.e. every event has the same peak.
  law.r2 = syy > 0 ? 1.0 - sse / syy : std::numeric_limits<double>::quiet_NaN();
  // n is at least 3 here, so there is at least 1 degree of freedom.
  law.s = std::sqrt(sse / static_cast<double>(n - 2));
  if (!std::isfinite(law.a) || !std::isfinite(law.b)) {
    return NoFit("the fitted slope or intercept is not a finite number: no fit");
  }
  if (!Usable(law.k)) {
    return NoFit("K = 10^" + Short(law.a) + " is beyond the numbers that can be computed with: no fit");
  }
  if (!std::isfinite(law.s) || (syy > 0 && !std::isfinite(law.r2))) {
    return NoFit("the spread of the events about the law is not a finite number: no fit");
  }
  law.meanX = mx;
  law.sxx = sxx;
  law.confidence = confidence;
  // One-sided quantile: at 0.95 with 8 events, 6 degrees of freedom give t of about 1.943.
  law.t = boost::math::quantile(boost::math::students_t(static_cast<double>(n - 2)), confidence);
  const auto [lo, hi] = std::minmax_element(scaledDistance.begin(), scaledDistance.begin() + static_cast<long>(n));
  law.sdMin = *lo;
  law.sdMax = *hi;
  return {law, {}};
}

SiteLaw GivenLaw(double k, double beta) {
  SiteLaw law;
  law.k = k;
  law.beta = beta;
  law.a = std::log10(k);
  law.b = -beta;
  return law;
}

double Predicted(const SiteLaw& law, double scaledDistance) {
  // 10^(a + b log10 SD) is K SD^-beta. For example, K 1000 and beta 1.5 at SD 100 give 1000 x
  // 100^-1.5 = 1.
  return std::pow(10.0, law.a + law.b * std::log10(scaledDistance));
}

double BoundLog10(const SiteLaw& law, double x) {
  const double d = x - law.meanX;
  // Adds t s sqrt(1 + 1/n + (x - meanX)^2 / sxx) to the law's log peak. The bound is narrowest at
  // the mean of log10 SD and widens on both sides of it.
  return law.a + law.b * x + law.t * law.s * std::sqrt(1.0 + 1.0 / law.n + d * d / law.sxx);
}

std::optional<double> Bound(const SiteLaw& law, double scaledDistance) {
  if (!law.fitted) return std::nullopt;
  return std::pow(10.0, BoundLog10(law, std::log10(scaledDistance)));
}

}  // namespace gvx::sitelaw
