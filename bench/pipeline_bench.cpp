// The per-record work of the analysis window on a 32768-sample record at
// 4096 samples per second: the load, "Frecuency Analysis" (with FFT.csv),
// "Weighting", "Filter Signal" 1-30 Hz, "Displacement", "Acceleration",
// "Signal Simulation" of a 10-charge sequence (each with its derived record)
// and "Velocity Frecuency Curve". Pipeline runs everything from a fresh load;
// the other benchmarks run one command again on the loaded record, so that
// the summary shows where the time goes. Files go to a temporary folder.
#include <benchmark/benchmark.h>

#include "bench/BestTimes.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analyses/BandFilter.h"
#include "analyses/Commands.h"
#include "analyses/SignalExport.h"
#include "analyses/SauvegardeDFT.h"
#include "common/Conversions.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"

namespace {

namespace fs = std::filesystem;
using gvx::Etat;

// Path of the record written once in main; every benchmark loads it from there.
std::string g_enregistrement;

// A blast-like record: ten charges 25 ms apart, each a few damped sines on the
// velocity channels and a slower pulse on the acoustic one, plus noise.
std::string EcritEnregistrement(const fs::path& dossier) {
  // These must match the count and rate written in the header line "0,0,4096,32768" below.
  const int n = 32768, fs = 4096;
  std::string s = "\"uc\",\"\"\r\n\"\",\"bench.gvx\",\"\"\r\n7,25,18,14,32,12,5\r\n0,0,4096,32768\r\n"
                  "565,704,297,413\r\n125,98,120,150\r\n0.0625\r\n";
  // Xorshift generator with a fixed seed, so the record is the same on every run; each call
  // returns an integer from -3 to 3 (x % 7 gives 0 to 6).
  uint64_t x = 88172645463325252ull;
  auto bruit = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<int>(x % 7) - 3;
  };
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / fs;
    for (int c = 0; c < 4; ++c) {
      double v = 0;
      for (int charge = 0; charge < 10; ++charge) {
        // Time since this charge went off: charges start at 0.45 s and are 25 ms apart, and
        // channel 0 starts 1 s later. For example, charge 2 on channel 1 starts at 0.5 s, which is
        // sample 2048.
        const double d = t - 0.45 - 0.025 * charge - (c == 0 ? 1.0 : 0.0);
        if (d < 0) continue;
        // Channel 0 rings at 6 Hz. The others ring at 12 + 9c + charge Hz, so channel 2, charge 3
        // gives 33 Hz.
        const double f = c == 0 ? 6.0 : 12.0 + 9.0 * c + charge;
        // Each charge adds a sine decaying with a 0.15 s time constant, 900 high on channel 0 and
        // 350 on the others.
        v += (c == 0 ? 900.0 : 350.0) * std::exp(-d / 0.15) * std::sin(2 * M_PI * f * d);
      }
      if (c) s += ',';
      // Rounded, plus noise, plus a per-channel offset of 5c (15 on channel 3).
      s += gvx::IntToStr(static_cast<int64_t>(std::lround(v)) + bruit() + 5 * c);
    }
    s += "\r\n";
  }
  const fs::path chemin = dossier / "bench.gvx";
  std::FILE* f = std::fopen(chemin.string().c_str(), "wb");
  // Without the record no benchmark can run, so any failure to write it stops the program.
  if (!f || std::fwrite(s.data(), 1, s.size(), f) != s.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "pipeline_bench: cannot write %s\n", chemin.string().c_str());
    std::exit(1);
  }
  std::string seq = "Hole;Time\r\n";
  // Each hole's time is in samples, truncated by the cast: hole 2 is at 0.025 × 4096 = 102.4,
  // written as 102.
  for (int i = 0; i < 10; ++i) seq += gvx::IntToStr(i + 1) + ";" + gvx::IntToStr(static_cast<int>(i * 0.025 * fs)) + "\r\n";
  f = std::fopen((dossier / "sequence.txt").string().c_str(), "wb");
  if (!f || std::fwrite(seq.data(), 1, seq.size(), f) != seq.size() || std::fclose(f) != 0) std::exit(1);
  return chemin.string();
}

// Panel texts shared by every command call below.
gvx::TextesPanneau g_panneau;
// A refusal is printed, as gvx does.
void Dit(const gvx::CommandResult& r) {
  // Prints only when the command returned a message.
  if (!r.message.empty()) std::fprintf(stderr, "%s\n", r.message.c_str());
}

void Charge() { Dit(gvx::ChargeEnregistrement(g_enregistrement)); }

void Pipeline(benchmark::State& state) {
  for (auto _ : state) {
    Charge();
    Dit(gvx::FFTClick(g_panneau));
    Dit(gvx::PonderationClick(g_panneau));
    Dit(gvx::FiltreClick(g_panneau));
    Dit(gvx::DeplacementClick(g_panneau));
    Dit(gvx::AccelerationClick(g_panneau));
    Dit(gvx::SimulationdusignalClick(g_panneau));
    Dit(gvx::CourbeVitesseFrequenceMenuClick(g_panneau));
    benchmark::ClobberMemory();
  }
  // Checked after the timed loop: the last run must have loaded all samples and set the simulation
  // flag.
  if (Etat.NombreEchantillons != 32768 || !Etat.SimulationCalculee) state.SkipWithError("pipeline did not run");
}

void Chargement(benchmark::State& state) {
  for (auto _ : state) Charge();
}

// One command again on the loaded record, its flag cleared first.
template <gvx::CommandResult (*Commande)(gvx::TextesPanneau&)>
void Refait(benchmark::State& state, bool gvx::EtatAnalyse::*drapeau, bool gvx::EtatAnalyse::*second) {
  Charge();
  for (auto _ : state) {
    if (drapeau) Etat.*drapeau = false;
    if (second) Etat.*second = false;
    Dit(Commande(g_panneau));
    benchmark::ClobberMemory();
  }
}

// The parts below the commands: one band filtering (two transforms), and
// the two writers.
void FiltrageUneVoie(benchmark::State& state) {
  Charge();
  // Run once so that the filter's inputs in Etat are those the command leaves.
  Dit(gvx::FiltreClick(g_panneau));
  for (auto _ : state) {
    gvx::FiltrageBande(Etat.VoieRadiale, Etat.DFTFiltreeRadiale, Etat.MasqueFiltre, Etat.VoieFiltreeRadiale);
    benchmark::ClobberMemory();
  }
}

void EcritureFFTcsv(benchmark::State& state) {
  Charge();
  Dit(gvx::FFTClick(g_panneau));
  // Each iteration writes FFT.csv again into the output folder set in main.
  for (auto _ : state) gvx::SauvegardeDFT();
}

void EcritureEnregistrementDerive(benchmark::State& state) {
  Charge();
  Dit(gvx::PonderationClick(g_panneau));
  for (auto _ : state)
    gvx::SauvegardeSignal("pondere", Etat.VoiePondereeAcoustique, Etat.VoiePondereeRadiale,
                          Etat.VoiePondereeVerticale, Etat.VoiePondereeTransverse);
}



}  // namespace

int main(int argc, char** argv) {
  // mkdtemp replaces the XXXXXX in place; if it fails, the program returns before writing
  // anything.
  std::string modele = (fs::temp_directory_path() / "gvx-pipeline-bench-XXXXXX").string();
  if (!::mkdtemp(modele.data())) return 1;
  const fs::path dossier = modele;
  g_enregistrement = EcritEnregistrement(dossier);
  // The output folder must be set and must exist before any command writes to it.
  gvx::SetOutputFolder((dossier / "out").string());
  fs::create_directory(dossier / "out");
  // The firing sequence is loaded once, before any benchmark, so the signal simulation has its ten
  // charges.
  gvx::Squencedetir1Click((dossier / "sequence.txt").string());

  using E = gvx::EtatAnalyse;
  // Three interleaved rounds, so that a busy spell of the machine hits every benchmark alike; the
  // reporter keeps the best of each name.
  for (int tour = 0; tour < 3; ++tour) {
    benchmark::RegisterBenchmark("Pipeline", Pipeline)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Load", Chargement)->Unit(benchmark::kMillisecond);
    // Only FFTCalculee is cleared here, while Weighting clears both that flag and
    // PonderationCalculee. FilterSignal and VelocityFrecuencyCurve clear nothing.
    benchmark::RegisterBenchmark("FrecuencyAnalysis", Refait<gvx::FFTClick>, &E::FFTCalculee, nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Weighting", Refait<gvx::PonderationClick>, &E::FFTCalculee,
                                 &E::PonderationCalculee)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FilterSignal", Refait<gvx::FiltreClick>, nullptr, nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Displacement", Refait<gvx::DeplacementClick>, &E::DeplacementCalcule, nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Acceleration", Refait<gvx::AccelerationClick>, &E::AccelerationCalculee,
                                 nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SignalSimulation", Refait<gvx::SimulationdusignalClick>,
                                 &E::SimulationCalculee, nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("VelocityFrecuencyCurve", Refait<gvx::CourbeVitesseFrequenceMenuClick>, nullptr,
                                 nullptr)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BandFilterOneChannel", FiltrageUneVoie)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteFFTcsv", EcritureFFTcsv)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WriteDerivedRecord", EcritureEnregistrementDerive)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  BestTimes rapporteur;
  benchmark::RunSpecifiedBenchmarks(&rapporteur);
  benchmark::Shutdown();
  // The temporary folder is removed only after all runs, since every benchmark reads from it and
  // writes into it.
  fs::remove_all(dossier);

  const auto tout = rapporteur.cpu.Of("Pipeline");
  // Shares are computed only when Pipeline has a positive time, so the division below never
  // divides by zero.
  if (tout && *tout > 0) {
    std::printf("\nbest CPU time per run, and its share of the whole pipeline (%s ms):\n", Decimals(*tout, 2).c_str());
    for (const auto& nom : rapporteur.cpu.Names()) {
      const double t = *rapporteur.cpu.Of(nom);
      // Share = 100 × t / pipeline time. For example, 12 ms of an 80 ms pipeline prints 15.0 %.
      // Pipeline itself appears at 100 %.
      std::printf("  %-24s %9s ms  %6s %%\n", nom.c_str(), Decimals(t, 3).c_str(), Decimals(100 * t / *tout, 1).c_str());
    }
  }
  return 0;
}
