#include "analyses/Weighting.h"

#include <algorithm>
#include <cmath>

#include "analyses/FactorTables.h"
#include "records/AnalysisState.h"

namespace gvx {

double FacteurPonderationSismique(double f) {
  if (f < 1) return 0;
  if (f <= 5) return 5 / f;
  if (f <= 30) return 1;
  if (f <= 100) return 30 / f;
  return 0;
}

double FacteurPonderationAcoustique(double f) {
  if (f < 1 || f > 200) return 0;
  double G;
  if (f <= 20)
    G = 20 * std::log(f) / std::log(2.0) - 136;
  else if (f <= 50)
    G = 20 * std::log(f) / std::log(2.5) - 115;
  else
    G = 20 * std::log(f) / std::log(4.0) - 86;
  return std::exp(std::log(10.0) * G / 20);
}

void FichiersPonderation() {
  const int32_t n = std::clamp(Etat.TailleFFT, 0, TailleMaxSignal);
  RemplitTable(Etat.CoefPonderationSismique, n, Etat.PasFrequence, FacteurPonderationSismique);
  RemplitTable(Etat.CoefPonderationAcoustique, n, Etat.PasFrequence, FacteurPonderationAcoustique);
}

}  // namespace gvx
