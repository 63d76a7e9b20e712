#include "scatter/ScatterTrials.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <system_error>
#include <thread>

#include "scatter/ScatterDraws.h"

namespace gvx::scatter {

namespace {

// Trials handed to a worker at a time: few enough to share the work evenly,
// enough that handing out costs nothing.
constexpr int64_t kChunk = 4;
// More threads than this only cost memory: no machine here has more cores.
constexpr int64_t kMostWorkers = 256;

// Runs `count` trials, handing each trial's peaks to store(k, peaks) (from
// any worker, each k once) and adding to `outside` the trials that had a hole
// outside the samples examined; `done` and `total` are the progress of the
// whole run before and across this batch. False when stopped.
template <class Store>
bool Batch(const Signature& sig, const std::vector<double>& times, const Settings& settings, int64_t count,
           int64_t done, int64_t total, const Progress& progress, const Store& store, int64_t& outside) {
  const double sigma = settings.scatterMs * sig.rate / 1000;
  if (!(sigma > 0)) {
    // Every trial is the same sum: computed once.
    TrialWorkspace w;
    const TrialPeaks p = w.Peaks(sig, times);
    for (int64_t k = 0; k < count; ++k) store(k, p);
    if (p.holesOutside > 0) outside += count;
    return !progress || progress(done + count, total);
  }
  std::atomic<int64_t> next{0}, finished{0}, lost{0};
  std::atomic<bool> stop{false};
  auto work = [&](bool caller) {
    TrialWorkspace w;
    std::vector<double> taus(times.size());
    int64_t mine = 0;  // trials with a hole outside, added once at the end
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) break;
      const int64_t first = next.fetch_add(kChunk);
      if (first >= count) break;
      const int64_t last = std::min(count, first + kChunk);
      for (int64_t k = first; k < last; ++k) {
        TrialDraws draws(settings.seed, static_cast<uint64_t>(k));
        for (size_t h = 0; h < times.size(); ++h) taus[h] = times[h] + sigma * draws.Normal();
        const TrialPeaks p = w.Peaks(sig, taus);
        if (p.holesOutside > 0) ++mine;
        store(k, p);
      }
      const int64_t now = finished.fetch_add(last - first) + (last - first);
      if (caller && progress && !progress(done + now, total)) stop = true;
    }
    lost += mine;
  };
  const int workers = static_cast<int>(
      std::clamp<int64_t>(settings.workers, 1, std::min<int64_t>(kMostWorkers, (count + kChunk - 1) / kChunk)));
  {
    std::vector<std::jthread> threads;
    for (int t = 1; t < workers; ++t) {
      try {
        threads.emplace_back(work, false);
      } catch (const std::system_error&) {
        break;  // the system gives no more threads: those started do the work
      }
    }
    work(true);
  }
  if (stop) return false;
  outside += lost;
  return !progress || progress(done + count, total);
}

// Sorts the values in place and gives their spread.
Spread SortedSpread(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  return SpreadOfSorted(values);
}

void Release(std::vector<double>& v) { std::vector<double>().swap(v); }

}  // namespace

std::optional<Distribution> RunTrials(const Signature& sig, const std::vector<double>& times, const Settings& settings,
                                      const Progress& progress) {
  Distribution d;
  d.trials = std::max<int64_t>(0, settings.trials);
  const size_t count = static_cast<size_t>(d.trials);
  // One column per peak but the PPV, which is the largest of the channels'.
  std::array<std::vector<double>, kChannels> channel;
  for (std::vector<double>& c : channel) c.resize(count);
  std::vector<double> vectorSum(count);
  const auto store = [&](int64_t k, const TrialPeaks& p) {
    const size_t i = static_cast<size_t>(k);
    for (size_t c = 0; c < kChannels; ++c) channel[c][i] = p.channel[c];
    vectorSum[i] = p.vectorSum;
  };
  if (!Batch(sig, times, settings, d.trials, 0, d.trials, progress, store, d.trialsWithHolesOutside))
    return std::nullopt;
  d.vectorSum = SortedSpread(vectorSum);
  // The PPV as TrialWorkspace::Peaks takes it, into the vector sum's room.
  std::vector<double> ppv = std::move(vectorSum);
  for (size_t k = 0; k < count; ++k) {
    double v = 0;
    for (size_t c = 0; c < kChannels; ++c) v = std::max(v, channel[c][k]);
    ppv[k] = v;
  }
  d.ppv = SortedSpread(ppv);
  d.ppvSorted = std::move(ppv);
  for (size_t c = 0; c < kChannels; ++c) {
    d.channels[c] = SortedSpread(channel[c]);
    Release(channel[c]);
  }
  return d;
}

std::optional<std::vector<TrialPeaks>> EachTrial(const Signature& sig, const std::vector<double>& times,
                                                 const Settings& settings, const Progress& progress) {
  std::vector<TrialPeaks> trials(static_cast<size_t>(std::max<int64_t>(0, settings.trials)));
  const int64_t count = static_cast<int64_t>(trials.size());
  int64_t outside = 0;
  const auto store = [&](int64_t k, const TrialPeaks& p) { trials[static_cast<size_t>(k)] = p; };
  if (!Batch(sig, times, settings, count, 0, count, progress, store, outside)) return std::nullopt;
  return trials;
}

std::vector<double> EvenTimes(int32_t holes, double delayMs, double rate) {
  std::vector<double> t(static_cast<size_t>(std::max(0, holes)));
  for (size_t k = 0; k < t.size(); ++k) t[k] = static_cast<double>(k) * delayMs * rate / 1000;
  return t;
}

namespace {

// A number's shortest decimal form as a whole number of units of 10^-decimals,
// when it has one of at most 15 digits.
bool ShortDecimal(double v, int64_t& units, int& decimals) {
  char text[400];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  units = 0;
  decimals = -1;
  int digits = 0;
  for (const char* c = text; c != r.ptr; ++c) {
    if (*c == '.') {
      decimals = 0;
      continue;
    }
    if (*c < '0' || *c > '9' || ++digits > 15) return false;
    units = units * 10 + (*c - '0');
    if (decimals >= 0) ++decimals;
  }
  decimals = std::max(decimals, 0);
  return true;
}

}  // namespace

std::vector<double> ScanDelays(double from, double to, double step) {
  std::vector<double> d;
  if (!(step > 0) || !(from <= to)) return d;
  // Counted, not accumulated, so that no error builds up along the scan.
  const double steps = std::floor((to - from) / step + 1e-9);
  // In whole units of the inputs' last decimal where they allow, so that each
  // delay is the double nearest to its decimal value: a quotient of two
  // whole numbers below 2^53 is rounded once.
  int64_t fromUnits = 0, stepUnits = 0;
  int fromDecimals = 0, stepDecimals = 0;
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (ShortDecimal(from, fromUnits, fromDecimals) && ShortDecimal(step, stepUnits, stepDecimals)) {
    const int decimals = std::max(fromDecimals, stepDecimals);
    double scale = 1, fromScale = 1, stepScale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    for (int k = fromDecimals; k < decimals; ++k) fromScale *= 10;
    for (int k = stepDecimals; k < decimals; ++k) stepScale *= 10;
    const double first = static_cast<double>(fromUnits) * fromScale, by = static_cast<double>(stepUnits) * stepScale;
    if (decimals <= 15 && first + steps * by < kExact) {
      fromUnits = static_cast<int64_t>(first);
      stepUnits = static_cast<int64_t>(by);
      for (double k = 0; k <= steps; ++k)
        d.push_back(std::min(to, static_cast<double>(fromUnits + static_cast<int64_t>(k) * stepUnits) / scale));
      return d;
    }
  }
  for (double k = 0; k <= steps; ++k) d.push_back(std::min(to, from + k * step));
  return d;
}

std::optional<Scan> DelayScan(const Signature& sig, int32_t holes, const std::vector<double>& delaysMs,
                              const Settings& settings, const Progress& progress) {
  Scan scan;
  const int64_t trials = std::max<int64_t>(0, settings.trials);
  const int64_t total = trials * static_cast<int64_t>(delaysMs.size());
  std::vector<double> ppv(static_cast<size_t>(trials));  // reused from delay to delay
  const auto store = [&](int64_t k, const TrialPeaks& p) { ppv[static_cast<size_t>(k)] = p.ppv; };
  for (size_t r = 0; r < delaysMs.size(); ++r) {
    const std::vector<double> times = EvenTimes(holes, delaysMs[r], sig.rate);
    int64_t outside = 0;
    if (!Batch(sig, times, settings, trials, static_cast<int64_t>(r) * trials, total, progress, store, outside))
      return std::nullopt;
    scan.rows.push_back({delaysMs[r], SortedSpread(ppv), outside});
    if (scan.rows.back().ppv.p95 < scan.rows[scan.best].ppv.p95) scan.best = r;
  }
  return scan;
}

}  // namespace gvx::scatter
