/*
 * Turns a velocity channel into accelerations, then those into export values. Both read the sample
 * count, FFT size, sampling rate and velocity factor from the shared analysis state, so these must
 * be set for the loaded record first.
 */
#include "analyses/Acceleration.h"

#include <algorithm>

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx {

void CalculAcceleration(const TableauSignalsismique& Voie, TableauSignalsismique& Acc) {
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  const int32_t taille = std::clamp(Etat.TailleFFT, 0, TailleMaxSignal);
  const int64_t fs = Etat.FrequenceEchantillonnage;
  Acc[0] = 0;
  for (int32_t k = 1; k < n; ++k) {
    // A step of 2^32 counts times Fs needs 64 bits (and still fits them).
    const int64_t v = (static_cast<int64_t>(Voie[static_cast<size_t>(k)]) - Voie[static_cast<size_t>(k - 1)]) * fs;
    Acc[static_cast<size_t>(k)] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  }
  // Clearing up to TailleFFT stops a later transform from reading samples left by an earlier
  // record; when TailleFFT <= n nothing is cleared.
  for (int32_t i = n; i < taille; ++i) Acc[static_cast<size_t>(i)] = 0;
}

void ConvertitAccelerationExport(const TableauSignalsismique& Acc, TableauSignalsismique& Export) {
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  const double coef = Etat.CoefVitesse;
  for (int32_t i = 0; i < n; ++i)
    Export[static_cast<size_t>(i)] = Round(MmPerSecond(Acc[static_cast<size_t>(i)], coef) / 10);
}

}  // namespace gvx
