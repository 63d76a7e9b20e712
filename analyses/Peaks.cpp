#include "analyses/Peaks.h"

#include <algorithm>
#include <cstdlib>

#include "common/Round.h"
#include "dsp/Complex.h"
#include "records/AnalysisState.h"
#include "records/PeakScan.h"
#include "records/Quantities.h"

namespace gvx {

namespace {
// Samples examined: 100 .. n-101, never past the arrays.
int32_t Count() { return std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal); }

int64_t Abs(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }
}  // namespace

int32_t ValeurMax(const TableauSignalsismique& Voie) { return LargestMagnitude(Voie, Count()); }

double PeakFrequencyHz(const TableauSignalsismique& Voie) { return Hertz(FrequenceduMax(Voie)); }

int32_t IndiceDuMax(const TableauSignalsismique& Voie) {
  const int32_t n = Count();
  if (n < 201) return -1;
  int64_t best = -1;
  int32_t indice = -1;
  for (int32_t i = 100; i <= n - 101; ++i) {
    const int64_t a = Abs(Voie[static_cast<size_t>(i)]);
    if (a > best) {
      best = a;
      indice = i;
    }
  }
  return indice;
}

SommeVectorielle SommeVectorielleMax(const TableauSignalsismique& R, const TableauSignalsismique& T,
                                     const TableauSignalsismique& V) {
  SommeVectorielle s;
  const int32_t n = Count();
  if (n < 201) return s;
  // Each square is below 2^62 and their sum below 2^64: exact in 64 bits.
  auto carre = [](int32_t v) { return static_cast<uint64_t>(Abs(v) * Abs(v)); };
  for (int32_t i = 100; i <= n - 101; ++i) {
    const auto k = static_cast<size_t>(i);
    const uint64_t c = carre(R[k]) + carre(T[k]) + carre(V[k]);
    if (s.indice < 0 || c > s.carre) s = {c, i};
  }
  return s;
}

int32_t FrequenceduMax(const TableauSignalsismique& Voie) {
  const int32_t n = Count();
  if (n < 201) return 0;
  int64_t peak = 0;
  for (int32_t i = 100; i <= n - 101; ++i) peak = std::max(peak, Abs(Voie[static_cast<size_t>(i)]));
  int32_t bestStart = 0, bestEnd = 0;
  for (int32_t i = 100; i <= n - 101; ++i) {
    const int32_t vi = Voie[static_cast<size_t>(i)];
    if (Abs(vi) != peak) continue;
    auto left = [&](int32_t v) { return (vi > 0 && v <= 0) || (vi < 0 && v >= 0); };
    int32_t j = i - 1;
    while (j > 0 && !left(Voie[static_cast<size_t>(j)])) --j;
    int32_t k = i + 1;
    while (k < n - 1 && !left(Voie[static_cast<size_t>(k)])) ++k;
    if (k - j > bestEnd - bestStart) {
      bestStart = j;
      bestEnd = k;
    }
    // Every sample up to k keeps the sign of vi, so a later peak sample before
    // k has the same half-period and cannot win: go on from k. This keeps the
    // search linear (a channel of zeros would otherwise take n^2 steps).
    i = k - 1;
  }
  const int32_t d = bestEnd - bestStart;
  if (d == 0) return 0;
  return Round(static_cast<double>(10LL * Etat.FrequenceEchantillonnage) / static_cast<double>(2LL * d));
}

double ValeurDFTMax(const TableauTransformeeFourrier& Voie) {
  const double pas = Etat.PasFrequence;
  if (!(pas > 0)) return 0;
  int32_t i = 0;
  while (i * pas < 1) ++i;
  double best = 0;
  for (; i < TailleMaxSignal && i * pas <= 200; ++i) {
    const double m = ComplexModulus(Voie[static_cast<size_t>(i)]);
    if (m > best) best = m;
  }
  return static_cast<double>(Round64(best));
}

}  // namespace gvx
