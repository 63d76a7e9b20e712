#include "scatter/ScatterSum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx::scatter {

namespace {

// Samples summed at once: three channels of this many doubles stay in the
// first-level cache while every hole is added to them.
constexpr int64_t kTile = 1024;
constexpr int32_t kEdge = kExaminedEdge;

struct TileMaxima {
  std::array<double, kChannels> channel{};
  double squares = 0;  // largest R² + T² + V²
};

#if defined(__GNUC__) && !defined(__clang__)
// Eight doubles as one value: the compiler does not vectorise a running
// maximum of doubles by itself (it must keep NaN's order, which cannot occur here).
#define GVX_SCATTER_LANES
constexpr int kLanes = 8;
typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));
#endif

// Adds every hole to the tile [t0, t1) of each channel, then takes its
// maxima. The signature's zeros on both sides let every hole run over the
// whole tile, so the inner loops are plain runs over contiguous doubles that
// the compiler vectorises, four holes per pass over the tile. Each out[i]
// still gets its terms one by one in hole order, whatever the vector width,
// so every instruction set gives the same bits (a hole outside its range
// adds +0, which changes no magnitude).
[[gnu::always_inline]] inline void TileBody(const Signature& sig, const HoleWeights* holes, size_t count, int64_t t0,
                                            int64_t t1, double* tile, TileMaxima& m) {
  const int64_t len = t1 - t0;
  for (int c = 0; c < kChannels; ++c) {
    double* __restrict out = tile + c * kTile;
    for (int64_t k = 0; k < len; ++k) out[k] = 0;
    // Voie[t0 + k - s] for a hole at s is at[k - s]; Voie[t0 + k - s - 1] one before.
    const double* at = sig.padded[static_cast<size_t>(c)].data() + sig.offset + t0;
    size_t h = 0;
    for (; h + 4 <= count; h += 4) {
      const HoleWeights *w0 = holes + h, *w1 = w0 + 1, *w2 = w0 + 2, *w3 = w0 + 3;
      const double* __restrict x0 = at - w0->s;
      const double* __restrict x1 = at - w1->s;
      const double* __restrict x2 = at - w2->s;
      const double* __restrict x3 = at - w3->s;
      const double a0 = w0->a, b0 = w0->b, a1 = w1->a, b1 = w1->b, a2 = w2->a, b2 = w2->b, a3 = w3->a, b3 = w3->b;
      for (int64_t k = 0; k < len; ++k) {
        double o = out[k];
        o += a0 * x0[k] + b0 * x0[k - 1];
        o += a1 * x1[k] + b1 * x1[k - 1];
        o += a2 * x2[k] + b2 * x2[k - 1];
        o += a3 * x3[k] + b3 * x3[k - 1];
        out[k] = o;
      }
    }
    for (; h < count; ++h) {
      const double* __restrict x = at - holes[h].s;
      const double a = holes[h].a, b = holes[h].b;
      for (int64_t k = 0; k < len; ++k) out[k] += a * x[k] + b * x[k - 1];
    }
  }
  // Maxima in eight lanes at a time (max is exact in any order).
  for (int c = 0; c < kChannels; ++c) {
    double& peak = m.channel[static_cast<size_t>(c)];
    const double* out = tile + c * kTile;
    int64_t k = 0;
#ifdef GVX_SCATTER_LANES
    Lanes lane{};
    for (; k + kLanes <= len; k += kLanes) {
      Lanes v;
      std::memcpy(&v, out + k, sizeof v);
      v = v < 0 ? -v : v;
      lane = v > lane ? v : lane;
    }
    for (int j = 0; j < kLanes; ++j) peak = std::max(peak, lane[j]);
#endif
    for (; k < len; ++k) peak = std::max(peak, std::fabs(out[k]));
  }
  const double *r = tile, *t = tile + kTile, *v = tile + 2 * kTile;
  int64_t k = 0;
#ifdef GVX_SCATTER_LANES
  Lanes lane{};
  for (; k + kLanes <= len; k += kLanes) {
    Lanes rk, tk, vk;
    std::memcpy(&rk, r + k, sizeof rk);
    std::memcpy(&tk, t + k, sizeof tk);
    std::memcpy(&vk, v + k, sizeof vk);
    const Lanes sum = rk * rk + tk * tk + vk * vk;
    lane = sum > lane ? sum : lane;
  }
  for (int j = 0; j < kLanes; ++j) m.squares = std::max(m.squares, lane[j]);
#endif
  for (; k < len; ++k) m.squares = std::max(m.squares, r[k] * r[k] + t[k] * t[k] + v[k] * v[k]);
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
  sig.offset = sig.n + 2;
  sig.rate = rate;
  sig.coefVitesse = coefVitesse;
  const TableauSignalsismique* voies[kChannels] = {&radial, &transverse, &vertical};
  for (int c = 0; c < kChannels; ++c) {
    std::vector<double>& p = sig.padded[static_cast<size_t>(c)];
    p.assign(static_cast<size_t>(3 * sig.offset), 0.0);
    for (int32_t i = 0; i < sig.n; ++i) p[static_cast<size_t>(sig.offset + i)] = (*voies[c])[static_cast<size_t>(i)];
  }
  return sig;
}

Signature SignatureOfLoadedRecord() {
  Signature sig = MakeSignature(Etat.VoieRadiale, Etat.VoieTransverse, Etat.VoieVerticale, Etat.NombreEchantillons,
                                Etat.FrequenceEchantillonnage, Etat.CoefVitesse);
  sig.sensitivity = Etat.Sensibilite;
  return sig;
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

bool FiresInsideExamined(double tau, int32_t n) {
  return tau > static_cast<double>(kEdge - n) && tau < static_cast<double>(n - kEdge);
}

std::vector<double> SumChannel(const Signature& sig, int channel, const std::vector<double>& taus) {
  std::vector<double> out(static_cast<size_t>(sig.n), 0.0);
  const double* voie = sig.padded[static_cast<size_t>(channel)].data() + sig.offset;
  for (double tau : taus) {
    HoleWeights w{};
    if (!Weights(tau, sig.n, w)) continue;
    // Only where a term of the hole lies within the record: i - s in 0 .. n.
    const int64_t lo = std::max<int64_t>(0, w.s), hi = std::min<int64_t>(sig.n, w.s + sig.n + 1);
    for (int64_t i = lo; i < hi; ++i) out[static_cast<size_t>(i)] += w.a * voie[i - w.s] + w.b * voie[i - w.s - 1];
  }
  return out;
}

TrialWorkspace::TrialWorkspace() : tile_(static_cast<size_t>(kChannels * kTile)) {}

TrialPeaks TrialWorkspace::Peaks(const Signature& sig, const std::vector<double>& taus) {
  static const TileRoutine tileRoutine = BestTile();
  holes_.clear();
  int32_t outside = 0;
  for (double tau : taus) {
    HoleWeights w{};
    if (Weights(tau, sig.n, w)) holes_.push_back(w);
    if (!FiresInsideExamined(tau, sig.n)) ++outside;
  }
  TileMaxima m;
  const int64_t first = kEdge, last = static_cast<int64_t>(sig.n) - kEdge;  // samples 100 .. n-101
  for (int64_t t0 = first; t0 < last; t0 += kTile)
    tileRoutine(sig, holes_.data(), holes_.size(), t0, std::min(last, t0 + kTile), tile_.data(), m);
  TrialPeaks r;
  r.holesOutside = outside;
  for (int c = 0; c < kChannels; ++c) {
    r.channel[static_cast<size_t>(c)] = MmPerSecondPanel(m.channel[static_cast<size_t>(c)], sig.coefVitesse);
    r.ppv = std::max(r.ppv, r.channel[static_cast<size_t>(c)]);
  }
  r.vectorSum = MmPerSecond(std::sqrt(m.squares), sig.coefVitesse);
  return r;
}

}  // namespace gvx::scatter
