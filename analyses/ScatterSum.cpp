#include "analyses/ScatterSum.h"

#include <algorithm>
#include <cmath>

#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx::scatter {

namespace {

// Samples summed at once: three channels of this many doubles stay in the
// first-level cache while every hole is added to them.
constexpr int64_t kTile = 1024;
// Samples the peaks leave out at each end, as ValeurMax does.
constexpr int32_t kEdge = 100;

struct TileMaxima {
  std::array<double, kChannels> channel{};
  double squares = 0;  // largest R² + T² + V²
};

// Adds every hole to the tile [t0, t1) of each channel, then takes its
// maxima. The index range of a hole is computed once, so the inner loops are
// plain runs over contiguous doubles that the compiler vectorises; each
// out[i] gets its terms in hole order whatever the vector width, so every
// instruction set gives the same bits.
[[gnu::always_inline]] inline void TileBody(const Signature& sig, const HoleWeights* holes, size_t count, int64_t t0,
                                            int64_t t1, double* tile, TileMaxima& m) {
  const int64_t len = t1 - t0;
  for (int c = 0; c < kChannels; ++c) {
    double* __restrict out = tile + c * kTile;
    for (int64_t k = 0; k < len; ++k) out[k] = 0;
    const double* p = sig.padded[static_cast<size_t>(c)].data();
    for (size_t h = 0; h < count; ++h) {
      const HoleWeights& w = holes[h];
      // i - s in 0 .. n: Voie[i - s] = p[i - s + 1], Voie[i - s - 1] = p[i - s].
      const int64_t lo = std::max(t0, w.s), hi = std::min(t1, w.s + sig.n + 1);
      if (lo >= hi) continue;
      double* __restrict o = out + (lo - t0);
      const double* __restrict x = p + (lo - w.s + 1);
      const double* __restrict y = p + (lo - w.s);
      const double a = w.a, b = w.b;
      const int64_t run = hi - lo;
      for (int64_t k = 0; k < run; ++k) o[k] += a * x[k] + b * y[k];
    }
  }
  // Maxima in eight lanes, so that the scan vectorises too (max is exact in
  // any order).
  constexpr int kLanes = 8;
  for (int c = 0; c < kChannels; ++c) {
    const double* out = tile + c * kTile;
    double lane[kLanes] = {};
    int64_t k = 0;
    for (; k + kLanes <= len; k += kLanes)
      for (int j = 0; j < kLanes; ++j) lane[j] = std::max(lane[j], std::fabs(out[k + j]));
    for (; k < len; ++k) lane[0] = std::max(lane[0], std::fabs(out[k]));
    for (int j = 0; j < kLanes; ++j) m.channel[static_cast<size_t>(c)] = std::max(m.channel[static_cast<size_t>(c)], lane[j]);
  }
  const double *r = tile, *t = tile + kTile, *v = tile + 2 * kTile;
  double lane[kLanes] = {};
  int64_t k = 0;
  for (; k + kLanes <= len; k += kLanes)
    for (int j = 0; j < kLanes; ++j)
      lane[j] = std::max(lane[j], r[k + j] * r[k + j] + t[k + j] * t[k + j] + v[k + j] * v[k + j]);
  for (; k < len; ++k) lane[0] = std::max(lane[0], r[k] * r[k] + t[k] * t[k] + v[k] * v[k]);
  for (int j = 0; j < kLanes; ++j) m.squares = std::max(m.squares, lane[j]);
}

using TileRoutine = void (*)(const Signature&, const HoleWeights*, size_t, int64_t, int64_t, double*, TileMaxima&);

void TileBase(const Signature& sig, const HoleWeights* holes, size_t count, int64_t t0, int64_t t1, double* tile,
              TileMaxima& m) {
  TileBody(sig, holes, count, t0, t1, tile, m);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
[[gnu::target("avx2")]] void TileAvx2(const Signature& sig, const HoleWeights* holes, size_t count, int64_t t0,
                                      int64_t t1, double* tile, TileMaxima& m) {
  TileBody(sig, holes, count, t0, t1, tile, m);
}

[[gnu::target("avx512f")]] void TileAvx512(const Signature& sig, const HoleWeights* holes, size_t count, int64_t t0,
                                           int64_t t1, double* tile, TileMaxima& m) {
  TileBody(sig, holes, count, t0, t1, tile, m);
}
#endif

TileRoutine BestTile() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return TileAvx512;
  if (__builtin_cpu_supports("avx2")) return TileAvx2;
#endif
  return TileBase;
}

}  // namespace

Signature MakeSignature(const TableauSignalsismique& radial, const TableauSignalsismique& transverse,
                        const TableauSignalsismique& vertical, int32_t n, double rate, double coefVitesse) {
  Signature sig;
  sig.n = std::clamp(n, 0, TailleMaxSignal);
  sig.rate = rate;
  sig.coefVitesse = coefVitesse;
  const TableauSignalsismique* voies[kChannels] = {&radial, &transverse, &vertical};
  for (int c = 0; c < kChannels; ++c) {
    std::vector<double>& p = sig.padded[static_cast<size_t>(c)];
    p.assign(static_cast<size_t>(sig.n) + 2, 0.0);
    for (int32_t i = 0; i < sig.n; ++i) p[static_cast<size_t>(i) + 1] = (*voies[c])[static_cast<size_t>(i)];
  }
  return sig;
}

Signature SignatureOfLoadedRecord() {
  return MakeSignature(Etat.VoieRadiale, Etat.VoieTransverse, Etat.VoieVerticale, Etat.NombreEchantillons,
                       Etat.FrequenceEchantillonnage, Etat.CoefVitesse);
}

namespace {

// floor and fraction of a time; false when the hole adds nothing to 0 .. n-1
// (also for a time that is not finite).
bool Weights(double tau, int32_t n, HoleWeights& w) {
  if (!(tau > -static_cast<double>(n) - 2 && tau < static_cast<double>(n) + 1)) return false;
  const double s = std::floor(tau);
  w.s = static_cast<int64_t>(s);
  w.b = tau - s;
  w.a = 1 - w.b;
  return true;
}

}  // namespace

std::vector<double> SumChannel(const Signature& sig, int channel, const std::vector<double>& taus) {
  std::vector<double> out(static_cast<size_t>(sig.n), 0.0);
  const double* p = sig.padded[static_cast<size_t>(channel)].data();
  for (double tau : taus) {
    HoleWeights w{};
    if (!Weights(tau, sig.n, w)) continue;
    const int64_t lo = std::max<int64_t>(0, w.s), hi = std::min<int64_t>(sig.n, w.s + sig.n + 1);
    for (int64_t i = lo; i < hi; ++i)
      out[static_cast<size_t>(i)] += w.a * p[i - w.s + 1] + w.b * p[i - w.s];
  }
  return out;
}

TrialWorkspace::TrialWorkspace() : tile_(static_cast<size_t>(kChannels * kTile)) {}

TrialPeaks TrialWorkspace::Peaks(const Signature& sig, const std::vector<double>& taus) {
  static const TileRoutine tileRoutine = BestTile();
  holes_.clear();
  for (double tau : taus) {
    HoleWeights w{};
    if (Weights(tau, sig.n, w)) holes_.push_back(w);
  }
  TileMaxima m;
  const int64_t first = kEdge, last = static_cast<int64_t>(sig.n) - kEdge;  // samples 100 .. n-101
  for (int64_t t0 = first; t0 < last; t0 += kTile)
    tileRoutine(sig, holes_.data(), holes_.size(), t0, std::min(last, t0 + kTile), tile_.data(), m);
  TrialPeaks r;
  for (int c = 0; c < kChannels; ++c) {
    r.channel[static_cast<size_t>(c)] = MmPerSecondPanel(m.channel[static_cast<size_t>(c)], sig.coefVitesse);
    r.ppv = std::max(r.ppv, r.channel[static_cast<size_t>(c)]);
  }
  r.vectorSum = MmPerSecond(std::sqrt(m.squares), sig.coefVitesse);
  return r;
}

}  // namespace gvx::scatter
