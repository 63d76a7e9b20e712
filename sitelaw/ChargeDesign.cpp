#include "sitelaw/ChargeDesign.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "common/Fixed.h"

namespace gvx::sitelaw {

double ScaledDistance(double distance, double charge, Scaling scaling) {
  return distance / (scaling == Scaling::SquareRoot ? std::sqrt(charge) : std::cbrt(charge));
}

double ChargeAt(double distance, double scaledDistance, Scaling scaling) {
  const double r = distance / scaledDistance;
  return scaling == Scaling::SquareRoot ? r * r : r * r * r;
}

namespace {

// log10 SD where the bound equals yT on its falling side; nullopt when the
// bound never comes down to yT while it falls. The bound is a hyperbola above
// the line: it falls for ever when the line's fall outweighs the widening
// (b + t s / sqrt(Sxx) < 0), else it falls to a lowest point and rises again.
std::optional<double> BoundCrossing(const SiteLaw& law, double yT, double x50) {
  const double c = law.t * law.s;
  if (!(c > 0)) return x50;
  auto g = [&](double x) { return BoundLog10(law, x); };
  double hi = 0;
  const double farSlope = law.b + c / std::sqrt(law.sxx);
  if (farSlope < 0) {
    double step = 1;
    for (hi = x50 + step; g(hi) >= yT; hi = x50 + step) {
      step *= 2;
      if (step > 1e6) return std::nullopt;
    }
  } else {
    const double q = 1.0 + 1.0 / law.n;
    const double den = c * c - law.b * law.b * law.sxx;
    if (!(den > 0)) return std::nullopt;
    hi = law.meanX + std::fabs(law.b) * law.sxx * std::sqrt(q / den);  // the lowest point
    if (!(g(hi) < yT)) return std::nullopt;
  }
  double step = 1, lo = hi - step;
  while (g(lo) < yT) {
    step *= 2;
    if (step > 1e6) return std::nullopt;
    lo = hi - step;
  }
  // g(lo) >= yT > g(hi) and g falls between them.
  for (int i = 0; i < 200; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (g(mid) >= yT ? lo : hi) = mid;
  }
  return lo + (hi - lo) / 2;
}

std::string Percent(double p) { return fixed(p * 100, 15, 1); }

std::string ShortNumber(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

}  // namespace

DesignDistances DesignFor(const SiteLaw& law, double target) {
  DesignDistances d;
  if (!(law.b < 0)) {
    d.problems.push_back({ProblemKind::Refused, 0,
                          law.fitted ? "the fitted law does not fall with distance (beta " + fixed(law.beta, 6, 3) +
                                           "): no design"
                                     : "the law does not fall with distance (beta not above 0): no design"});
    return d;
  }
  const double yT = std::log10(target);
  const double x50 = (yT - law.a) / law.b;
  d.sd50 = std::pow(10.0, x50);
  if (!law.fitted) return d;
  const auto xb = BoundCrossing(law, yT, x50);
  if (!xb) {
    d.problems.push_back({ProblemKind::Refused, 0,
                          "the " + Percent(law.confidence) +
                              " % upper bound does not fall to the target at any scaled distance: too few or too "
                              "scattered events for a design"});
    return d;
  }
  d.sdBound = std::pow(10.0, *xb);
  auto outside = [&](double sd) { return sd < law.sdMin || sd > law.sdMax; };
  d.extrapolated = outside(d.sd50) || outside(*d.sdBound);
  return d;
}

Design DesignCharges(const SiteLaw& law, double target, const std::vector<double>& distances, Scaling scaling) {
  Design design;
  DesignDistances d = DesignFor(law, target);
  if (Refused(d.problems)) {
    design.problems = std::move(d.problems);
    return design;
  }
  for (double distance : distances) {
    DesignRow r;
    r.distance = distance;
    r.target = target;
    r.charge50 = ChargeAt(distance, d.sd50, scaling);
    if (d.sdBound) r.chargeBound = ChargeAt(distance, *d.sdBound, scaling);
    r.extrapolated = d.extrapolated;
    // A law that falls too slowly or too steeply for the target puts the
    // charge beyond the numbers a double holds (or rounds it to 0).
    for (const auto& [charge, where] : {std::pair<std::optional<double>, const char*>{r.charge50, "on the line"},
                                        {r.chargeBound, "on the bound"}}) {
      if (!charge || (std::isnormal(*charge) && *charge > 0)) continue;
      design.rows.clear();
      design.problems.push_back({ProblemKind::Refused, 0,
                                 "the charge per delay " + std::string(where) + " at " + ShortNumber(distance) +
                                     " m is not a finite number above 0: no design"});
      return design;
    }
    design.rows.push_back(r);
  }
  return design;
}

}  // namespace gvx::sitelaw
