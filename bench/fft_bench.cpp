// ForwardFFT against FFTW (complex, out of place, FFTW_MEASURE) at the four
// FFT lengths the program uses. At the end of the run it prints, per length,
// the ratio of our time to FFTW's (best of three interleaved rounds).
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"
#include <fftw3.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dsp/Complex.h"
#include "dsp/FFT.h"

namespace {

constexpr int32_t kSizes[] = {4096, 8192, 16384, 32768};

std::vector<double> RandomValues(std::size_t count) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
  std::vector<double> v(count);
  for (double& x : v) x = dist(gen);
  return v;
}

void BM_ForwardFFT(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> values = RandomValues(2 * static_cast<std::size_t>(n));
  gvx::TCompVector in, out;
  gvx::SizeCompVector(in, 32767);
  gvx::SizeCompVector(out, 32767);
  for (int32_t i = 0; i < n; ++i) in[i] = gvx::Complex{values[2 * i], values[2 * i + 1]};
  gvx::ForwardFFT(n, in, out);  // warm-up: tables made on first use
  for (auto _ : state) {
    gvx::ForwardFFT(n, in, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_FFTW(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  fftw_complex* in = fftw_alloc_complex(static_cast<std::size_t>(n));
  fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(n));
  fftw_plan plan = fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
  const std::vector<double> values = RandomValues(2 * static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    in[i][0] = values[2 * i];
    in[i][1] = values[2 * i + 1];
  }
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Three interleaved rounds, so that a busy spell of the machine hits both
  // sides alike; each side keeps its best round.
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round)
    for (int32_t n : kSizes) {
      const std::string ours = "ForwardFFT/" + std::to_string(n);
      const std::string fftw = "FFTW/" + std::to_string(n);
      benchmark::RegisterBenchmark(ours.c_str(), BM_ForwardFFT)->Arg(n)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(fftw.c_str(), BM_FFTW)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::string text = "\nForwardFFT / FFTW, best round of each:\n";
  for (int32_t n : kSizes) {
    std::string key = "/";
    key += std::to_string(n);
    key += key;
    text += "  N = " + std::to_string(n) + ": ";
    text += RatioLine(reporter.real.Of("ForwardFFT" + key), reporter.real.Of("FFTW" + key), "us", 2.5);
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}
