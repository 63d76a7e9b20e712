#pragma once
// The site law PPV = K * SD^-beta, fitted by least squares on log10 axes, and
// its one-sided upper prediction bound.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/Problem.h"

namespace gvx::sitelaw {

// A number the law can compute with: a normal double above 0 (no zero,
// subnormal, infinity or NaN).
inline bool Usable(double v) { return std::isnormal(v) && v > 0; }

struct SiteLaw {
  // log10 PPV = a + b * log10 SD; K = 10^a, beta = -b.
  double a = 0, b = 0;
  double k = 0, beta = 0;
  bool fitted = false;  // false for a law given by the user: no spread, no bound
  // The fit's spread, only when fitted.
  int n = 0;
  double r2 = 0;         // NaN when every event has the same peak (and only then)
  double s = 0;          // residual standard error, log10 units, n - 2 degrees of freedom
  double meanX = 0;      // mean of log10 SD
  double sxx = 0;        // sum of (log10 SD - mean)^2
  double confidence = 0;  // one-sided, 0.5 < P < 1
  double t = 0;          // Student's t quantile at `confidence`, n - 2 degrees of freedom
  double sdMin = 0, sdMax = 0;  // scaled distances the fit saw
};

// A fit: the law, or none and why (one Refused problem).
struct LawFit {
  std::optional<SiteLaw> law;
  Problems problems;
};

// The law fitted to events (scaled distance, peak), both above 0. Gives no
// law, and says why, when there is no fit: fewer than 3 events, a
// confidence not above 0.5 and below 1, every event at one scaled distance
// within the precision of the data, or a slope, intercept, K or spread that
// is not a finite number (K also above 0).
//
// `resolution`, when given, holds each scaled distance's precision as the
// table gives it: half a unit of its last digits, relative to its value.
// Every value is taken to be known at least to kLeastResolution. The
// scaled distances are one and the same within the precision of the data
// when one value lies inside every event's precision, i.e. when the open
// intervals SD (1 +- resolution) all overlap (values that only touch, such
// as 100 and 101 written to the metre, are told apart).
LawFit FitSiteLaw(const std::vector<double>& scaledDistance, const std::vector<double>& peak, double confidence,
                  const std::vector<double>& resolution = {});

// The least relative precision of a scaled distance: a part in a billion.
// No distance or charge is known better, and scaled distances that agree to
// nine digits leave the differences of their logarithms fewer than seven of
// a double's sixteen: a slope from them would be rounding, not the site.
constexpr double kLeastResolution = 1e-9;

// A law given as K and beta (no table, no bound).
SiteLaw GivenLaw(double k, double beta);

// The law's peak at a scaled distance.
double Predicted(const SiteLaw& law, double scaledDistance);

// log10 of the upper bound at log10 SD = x (a fitted law only).
double BoundLog10(const SiteLaw& law, double x);

// The upper bound at a scaled distance; nullopt for a given law.
std::optional<double> Bound(const SiteLaw& law, double scaledDistance);

}  // namespace gvx::sitelaw
