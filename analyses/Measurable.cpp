/*
 * Decides whether the loaded record's motion channels hold anything to work on. It checks whether
 * the examined samples are all zero, and whether the largest possible vector sum, converted to
 * mm/s, stays finite. The one-argument form scans the channels and hands their largest magnitude
 * to the four-argument form, which does the arithmetic and builds the message.
 */
#include "analyses/Measurable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analyses/Peaks.h"
#include "common/Conversions.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx {

bool NoMotionRecorded() {
  return ValeurMax(Etat.VoieRadiale) == 0 && ValeurMax(Etat.VoieTransverse) == 0 && ValeurMax(Etat.VoieVerticale) == 0;
}

std::string NonFiniteVelocities(int64_t holes) {
  const auto n = static_cast<size_t>(std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal));
  long long plus = 0;
  for (const TableauSignalsismique* voie : {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale})
    for (size_t i = 0; i < n; ++i) plus = std::max(plus, std::llabs(static_cast<long long>((*voie)[i])));
  return NonFiniteVelocities(holes, static_cast<double>(plus), Etat.CoefVitesse, Etat.Sensibilite);
}

std::string NonFiniteVelocities(int64_t holes, double largest, double coefVitesse, const std::string& sensitivity) {
  // The vector sum of three channels at their largest is sqrt(3) times one.
  const double somme = static_cast<double>(std::max<int64_t>(holes, 1)) * std::sqrt(3.0) * largest;
  if (std::isfinite(MmPerSecond(somme, coefVitesse))) return {};
  return "the record's velocity factor is " + ShortestDouble(coefVitesse) + " (sensitivity \"" + sensitivity +
         "\" on line 7): " +
         (holes > 1 ? "the sum of " + std::to_string(holes) + " holes' velocities is not a finite number"
                    : std::string("its velocities are not finite numbers"));
}

}  // namespace gvx
