/*
 * Fits log10 peak = a + b log10 SD by least squares over the first n pairs, and keeps what the
 * upper prediction bound needs: the mean of x, Sxx, the residual error s and Student's t at the
 * confidence with n − 2 degrees of freedom. GivenLaw builds a law from K and beta alone and leaves
 * it unfitted, so Bound gives none for it. Predicted and Bound work in log space and return to
 * peak units.
 */
#include "season/SiteLaw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/students_t.hpp>

namespace gvx::season {

std::optional<SiteLaw> FitSiteLaw(const std::vector<double>& scaledDistance, const std::vector<double>& peak,
                                  double confidence, std::string& why) {
  // Values beyond the shorter vector's length are ignored.
  const size_t n = std::min(scaledDistance.size(), peak.size());
  // Student's quantile is only asked where a one-sided upper bound means something.
  if (!(confidence > 0.5 && confidence < 1)) {
    why = "the confidence must be above 0.5 and below 1";
    return std::nullopt;
  }
  // The residual error and Student's t need n − 2 ≥ 1 degrees of freedom.
  if (n < 3) {
    why = "fewer than 3 usable events (" + std::to_string(n) + "): no fit";
    return std::nullopt;
  }
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    // Both values must be above 0 for the logarithms to be finite.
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
  // Also catches a NaN Sxx.
  if (!(sxx > 0)) {
    why = "every event is at the same scaled distance: no fit";
    return std::nullopt;
  }
  SiteLaw law;
  law.fitted = true;
  law.n = static_cast<int>(n);
  // A falling law has b < 0 and so beta > 0: b = -1.6 gives beta 1.6, and k = 10^a.
  law.b = sxy / sxx;
  law.a = my - law.b * mx;
  law.k = std::pow(10.0, law.a);
  law.beta = -law.b;
  double sse = 0;
  for (size_t i = 0; i < n; ++i) {
    const double r = y[i] - (law.a + law.b * x[i]);
    sse += r * r;
  }
  // NaN when every peak is the same (Syy = 0).
  law.r2 = syy > 0 ? 1.0 - sse / syy : std::numeric_limits<double>::quiet_NaN();
  // Divided by n − 2: two degrees of freedom go to a and b.
  law.s = std::sqrt(sse / static_cast<double>(n - 2));
  law.meanX = mx;
  law.sxx = sxx;
  law.confidence = confidence;
  // One-sided quantile: 0.95 with 10 events uses 8 degrees of freedom, t ≈ 1.86.
  law.t = boost::math::quantile(boost::math::students_t(static_cast<double>(n - 2)), confidence);
  // Only the first n distances count; DesignFor marks a design extrapolated outside this range.
  const auto [lo, hi] = std::minmax_element(scaledDistance.begin(), scaledDistance.begin() + static_cast<long>(n));
  law.sdMin = *lo;
  law.sdMax = *hi;
  return law;
}

SiteLaw GivenLaw(double k, double beta) {
  SiteLaw law;
  law.k = k;
  law.beta = beta;
  // k must be above 0 for a finite a.
  law.a = std::log10(k);
  law.b = -beta;
  return law;
}

double Predicted(const SiteLaw& law, double scaledDistance) {
  return std::pow(10.0, law.a + law.b * std::log10(scaledDistance));
}

double BoundLog10(const SiteLaw& law, double x) {
  const double d = x - law.meanX;
  // The line plus t s √(1 + 1/n + (x − x̄)²/Sxx), narrowest at the mean of x, where it is t s √(1
  // + 1/n), and widening on either side.
  return law.a + law.b * x + law.t * law.s * std::sqrt(1.0 + 1.0 / law.n + d * d / law.sxx);
}

std::optional<double> Bound(const SiteLaw& law, double scaledDistance) {
  // A given law has no n, s or Sxx, so it has no bound.
  if (!law.fitted) return std::nullopt;
  return std::pow(10.0, BoundLog10(law, std::log10(scaledDistance)));
}

}  // namespace gvx::season
