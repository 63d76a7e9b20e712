#pragma once
// Monte Carlo of the blast simulation: every firing time scattered by a normal
// draw, the peaks' distribution over the trials, and the scan of the
// inter-hole delay.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "scatter/ScatterStats.h"
#include "scatter/ScatterSum.h"

namespace gvx::scatter {

struct Settings {
  double scatterMs = 0;  // standard deviation of each firing time, in milliseconds
  int64_t trials = 1000;
  uint64_t seed = 1;
  int workers = 1;  // threads (at most 256); the result does not depend on them
};

// Called on the calling thread as trials end, with the trials done and the
// trials of the whole run; returning false stops the run.
using Progress = std::function<bool(int64_t done, int64_t total)>;

// The spread of the trials' peaks. Only the PPV of each trial is kept (8
// bytes a trial); while the run lasts each trial's three channel peaks and
// vector sum are held (32 bytes a trial), since exact percentiles need them all.
struct Distribution {
  int64_t trials = 0;
  Spread ppv, vectorSum;
  std::array<Spread, kChannels> channels;
  std::vector<double> ppvSorted;       // each trial's PPV, ascending
  int64_t trialsWithHolesOutside = 0;  // trials in which a hole added nothing to the samples examined
  const std::vector<double>& Ppv() const { return ppvSorted; }
};

// The trials of the firing times `times` (in samples, whole or not): trial k
// adds to each time a draw of TrialDraws(seed, k) times the scatter in
// samples at the signature's rate. nullopt when `progress` stopped the run.
std::optional<Distribution> RunTrials(const Signature& sig, const std::vector<double>& times, const Settings& settings,
                                      const Progress& progress = {});

// The same trials' peaks one by one, in trial order (48 bytes a trial).
std::optional<std::vector<TrialPeaks>> EachTrial(const Signature& sig, const std::vector<double>& times,
                                                 const Settings& settings, const Progress& progress = {});

// The firing times of `holes` holes fired every `delayMs` milliseconds from 0,
// in samples at `rate`.
std::vector<double> EvenTimes(int32_t holes, double delayMs, double rate);

// The delays FROM, FROM + STEP, ... up to TO (with TO kept when a rounding
// error would drop it), in milliseconds. Each is the double nearest to its
// decimal value when FROM and STEP are short decimals (10 + 77·0.3 gives
// 33.1, not 33.099999999999994).
std::vector<double> ScanDelays(double from, double to, double step);

struct ScanRow {
  double delayMs = 0;
  Spread ppv;
  int64_t trialsWithHolesOutside = 0;
};
struct Scan {
  std::vector<ScanRow> rows;
  size_t best = 0;  // the row with the lowest P95 (the first of equals)
};

// Each delay's trials (the same draws for every delay, so that delays are
// compared on equal terms); progress counts over the whole scan. Each
// delay's PPV is held while its trials run (8 bytes a trial).
std::optional<Scan> DelayScan(const Signature& sig, int32_t holes, const std::vector<double>& delaysMs,
                              const Settings& settings, const Progress& progress = {});

}  // namespace gvx::scatter
