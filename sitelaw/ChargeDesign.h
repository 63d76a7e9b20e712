#pragma once
// The charge per delay a blast may fire at a distance, from a site law.
#include <optional>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "sitelaw/SiteLaw.h"

namespace gvx::sitelaw {

// How a distance is scaled by the charge: D / W^(1/2) for ground vibration,
// D / W^(1/3) for airblast.
enum class Scaling { SquareRoot, CubeRoot };

double ScaledDistance(double distance, double charge, Scaling scaling);
double ChargeAt(double distance, double scaledDistance, Scaling scaling);

// The scaled distances where a law meets a target peak.
struct DesignDistances {
  double sd50 = 0;                 // on the fitted line
  std::optional<double> sdBound;   // on the bound's falling side; none for a given law
  std::optional<bool> extrapolated;  // outside the scaled distances fitted; none for a given law
  Problems problems;               // why there is no design (Refused; the rest is then meaningless)
};
DesignDistances DesignFor(const SiteLaw& law, double target);

// One row of the design: the largest charge per delay at a distance.
struct DesignRow {
  double distance = 0;
  double target = 0;
  double charge50 = 0;                 // on the fitted (or given) line
  std::optional<double> chargeBound;   // on the upper bound
  std::optional<bool> extrapolated;
};

// A design: its rows, or none and why (one Refused problem).
struct Design {
  std::vector<DesignRow> rows;
  Problems problems;
};

// The rows for each distance; none, and why, when the law or its bound does
// not fall to the target with distance, or a charge is beyond the numbers.
Design DesignCharges(const SiteLaw& law, double target, const std::vector<double>& distances, Scaling scaling);

}  // namespace gvx::sitelaw
