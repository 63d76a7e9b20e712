/*
 * Computes full scales, in counts, from the record in Etat. Each scale is the largest peak of its
 * channels, but never below a floor. The floor is given in physical units and converted through
 * the record's velocity factor. Compte does that conversion and raises Error where the division or
 * the rounding cannot give a count.
 */
#include "views/Scales.h"

#include <algorithm>

#include "analyses/Peaks.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"

namespace gvx {

namespace {
int32_t Compte(double q, double facteur) {
  if (facteur == 0) throw Error("The record's velocity factor is 0: the scale of the ground channels cannot be set");
  // For example, q = 0.5 with a factor of 0.01 gives a count of 50; a factor near 0 makes the
  // quotient too large to round.
  const double compte = q / facteur;
  if (!RoundFits(compte))
    throw Error("The record's velocity factor is too small: the scale of the ground channels cannot be set");
  return Round(compte);
}
}  // namespace

double AcousticScale() { return std::max(static_cast<double>(ValeurMax(Etat.VoieAcoustique)), 15.0); }

int32_t VelocityCount(double q) { return Compte(q, MmPerSecondPerCount(Etat.CoefVitesse)); }

int32_t MgCount(double q) { return Compte(q, Etat.CoefVitesse); }

double CommonScale(int32_t plancher, std::initializer_list<const TableauSignalsismique*> voies) {
  double e = plancher;
  // Peaks are compared as reals, so a floor above every peak is kept as the scale. An empty list
  // returns the floor alone.
  for (const TableauSignalsismique* v : voies) e = std::max(e, static_cast<double>(ValeurMax(*v)));
  return e;
}

RawGround RawGroundTraces() {
  const bool mg = HoldsAccelerations(Etat.NumeroAppareil);
  const double scale =
      CommonScale(mg ? MgCount(10) : VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  return {scale, mg ? Quantity::Acceleration106 : Quantity::Velocity};
}

}  // namespace gvx
