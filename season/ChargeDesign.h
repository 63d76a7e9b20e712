#pragma once
// The charge per delay a blast may fire at a distance, from a site law.
#include <optional>
#include <string>
#include <vector>

#include "season/SiteLaw.h"

namespace gvx::season {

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
  std::string refusal;             // why there is no design (the rest is then meaningless)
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

// The rows for each distance; empty, with `refusal` set, when the law or its
// bound does not fall to the target with distance.
std::vector<DesignRow> DesignCharges(const SiteLaw& law, double target, const std::vector<double>& distances,
                                     Scaling scaling, std::string& refusal);

}  // namespace gvx::season
