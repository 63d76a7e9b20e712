// One trial of gvx simulate (20 holes on an 8192-sample signature, three
// channels, peaks and vector sum), against its floor: the same multiply-add
// pairs over contiguous arrays at full vector width, with nothing else.
// Prints the ratio of the two (the closer to 1, the less a trial spends
// beyond its arithmetic) and what 1,000 trials cost on one core.
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "scatter/ScatterSum.h"

namespace {

constexpr int32_t kSamples = 8192;
constexpr int kHoles = 20;

gvx::scatter::Signature g_signature;
std::vector<double> g_taus;

void MakeSignature() {
  static gvx::TableauSignalsismique r, t, v;
  for (int32_t i = 0; i < kSamples; ++i) {
    const double decay = std::exp(-i / 1500.0);
    r[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(2000 * decay * std::sin(0.07 * i)));
    t[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(1500 * decay * std::sin(0.05 * i + 1)));
    v[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(1200 * decay * std::sin(0.11 * i + 2)));
  }
  g_signature = gvx::scatter::MakeSignature(r, t, v, kSamples, 2000, 0.0625);
  // 25 ms apart at 2000 samples per second, each a little off its sample.
  for (int h = 0; h < kHoles; ++h) g_taus.push_back(50.0 * h + 0.37 * (h % 3));
}

void Trial(benchmark::State& state) {
  gvx::scatter::TrialWorkspace w;
  for (auto _ : state) {
    const gvx::scatter::TrialPeaks p = w.Peaks(g_signature, g_taus);
    benchmark::DoNotOptimize(p);
  }
}

// The floor: every hole's two weighted samples added, per channel, with no
// ends nor peaks, over one block of 1,024 samples that stays in the first-level
// cache, eight times (the record's length).
[[gnu::target_clones("avx512f", "avx2", "default")]] void AddAll(double* out, const double* p, int64_t n,
                                                                 const double* a, const double* b) {
  for (int h = 0; h < kHoles; ++h) {
    const double* __restrict x = p + 50 * h;
    double* __restrict o = out;
    const double ah = a[h], bh = b[h];
    for (int64_t k = 0; k < n; ++k) o[k] += ah * x[k + 1] + bh * x[k];
  }
}

void BareMultiplyAdds(benchmark::State& state) {
  constexpr int64_t kBlock = 1024;
  std::vector<double> out(kBlock), p(kBlock + 50 * kHoles + 2, 1.0), a(kHoles, 0.6), b(kHoles, 0.4);
  for (auto _ : state) {
    for (int c = 0; c < gvx::scatter::kChannels; ++c)
      for (int64_t block = 0; block < kSamples / kBlock; ++block) AddAll(out.data(), p.data(), kBlock, a.data(), b.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  MakeSignature();
  // Interleaved rounds, so that a busy spell of the machine hits both sides.
  for (int round = 0; round < 5; ++round) {
    benchmark::RegisterBenchmark("Trial", Trial)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareMultiplyAdds", BareMultiplyAdds)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  BestTimes reporter;  // single-threaded sides: CPU times compare the work done
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto trial = reporter.cpu.Of("Trial");
  const auto bare = reporter.cpu.Of("BareMultiplyAdds");
  if (trial && bare && *bare > 0)
    std::printf("one trial %s us / bare multiply-adds %s us (best CPU time of each) = %s; 1,000 trials: %s ms on one core\n",
                Decimals(*trial, 1).c_str(), Decimals(*bare, 1).c_str(), Decimals(*trial / *bare, 2).c_str(),
                Decimals(*trial, 0).c_str());
  return 0;
}
