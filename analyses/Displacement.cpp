#include "analyses/Displacement.h"

#include <algorithm>

#include "common/Round.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {
// One trapezoid step: (Voie[k] + Voie[k-1]) / (2 Fs), the sum taken in 64 bits.
inline double Pas(const TableauSignalsismique& Voie, int32_t k, double deuxFs) {
  return static_cast<double>(static_cast<int64_t>(Voie[static_cast<size_t>(k)]) +
                             Voie[static_cast<size_t>(k - 1)]) /
         deuxFs;
}
}  // namespace

void CalculDeplacement(const TableauSignalsismique& Voie, TableauSignalsismique& Depl) {
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  const int32_t taille = std::clamp(Etat.TailleFFT, 0, TailleMaxSignal);
  const double deuxFs = 2.0 * static_cast<double>(Etat.FrequenceEchantillonnage);
  // First pass: the end value D[n-1]. The second pass rebuilds D[i] with the
  // same additions in the same order, so no array of integrals is kept.
  double fin = 0;
  for (int32_t k = 1; k < n; ++k) fin += Pas(Voie, k, deuxFs);
  double d = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0) d += Pas(Voie, i, deuxFs);
    Depl[static_cast<size_t>(i)] = Round(1000 * (d - i * fin / n));
  }
  for (int32_t i = n; i < taille; ++i) Depl[static_cast<size_t>(i)] = 0;
}

}  // namespace gvx
