#include "analyses/ScatterTrials.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "analyses/ScatterDraws.h"

namespace gvx::scatter {

namespace {

// Trials handed to a worker at a time: few enough to share the work evenly,
// enough that handing out costs nothing.
constexpr int64_t kChunk = 4;
// More threads than this only cost memory: no machine here has more cores.
constexpr int64_t kMostWorkers = 256;

// Runs `count` trials into `out` (one slot per trial); `done` and `total`
// are the progress of the whole run before and across this batch. False when
// stopped.
bool Batch(const Signature& sig, const std::vector<double>& times, const Settings& settings, TrialPeaks* out,
           int64_t count, int64_t done, int64_t total, const Progress& progress) {
  const double sigma = settings.scatterMs * sig.rate / 1000;
  if (!(sigma > 0)) {
    // Every trial is the same sum: computed once.
    TrialWorkspace w;
    const TrialPeaks p = w.Peaks(sig, times);
    std::fill(out, out + count, p);
    return !progress || progress(done + count, total);
  }
  std::atomic<int64_t> next{0}, finished{0};
  std::atomic<bool> stop{false};
  auto work = [&](bool caller) {
    TrialWorkspace w;
    std::vector<double> taus(times.size());
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const int64_t first = next.fetch_add(kChunk);
      if (first >= count) return;
      const int64_t last = std::min(count, first + kChunk);
      for (int64_t k = first; k < last; ++k) {
        TrialDraws draws(settings.seed, static_cast<uint64_t>(k));
        for (size_t h = 0; h < times.size(); ++h) taus[h] = times[h] + sigma * draws.Normal();
        out[k] = w.Peaks(sig, taus);
      }
      const int64_t now = finished.fetch_add(last - first) + (last - first);
      if (caller && progress && !progress(done + now, total)) stop = true;
    }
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
  return !progress || progress(done + count, total);
}

std::vector<double> Column(const std::vector<TrialPeaks>& trials, double (*of)(const TrialPeaks&)) {
  std::vector<double> v(trials.size());
  std::transform(trials.begin(), trials.end(), v.begin(), of);
  return v;
}

}  // namespace

std::vector<double> Distribution::Ppv() const {
  return Column(trials, [](const TrialPeaks& p) { return p.ppv; });
}

std::optional<Distribution> RunTrials(const Signature& sig, const std::vector<double>& times, const Settings& settings,
                                      const Progress& progress) {
  Distribution d;
  d.trials.resize(static_cast<size_t>(std::max<int64_t>(0, settings.trials)));
  const int64_t count = static_cast<int64_t>(d.trials.size());
  if (!Batch(sig, times, settings, d.trials.data(), count, 0, count, progress)) return std::nullopt;
  d.ppv = SpreadOf(d.Ppv());
  d.vectorSum = SpreadOf(Column(d.trials, [](const TrialPeaks& p) { return p.vectorSum; }));
  for (size_t c = 0; c < kChannels; ++c) {
    std::vector<double> v(d.trials.size());
    for (size_t k = 0; k < v.size(); ++k) v[k] = d.trials[k].channel[c];
    d.channels[c] = SpreadOf(std::move(v));
  }
  return d;
}

std::vector<double> EvenTimes(int32_t holes, double delayMs, double rate) {
  std::vector<double> t(static_cast<size_t>(std::max(0, holes)));
  for (size_t k = 0; k < t.size(); ++k) t[k] = static_cast<double>(k) * delayMs * rate / 1000;
  return t;
}

std::vector<double> ScanDelays(double from, double to, double step) {
  std::vector<double> d;
  if (!(step > 0) || !(from <= to)) return d;
  // Counted, not accumulated, so that no error builds up along the scan.
  const double steps = std::floor((to - from) / step + 1e-9);
  for (double k = 0; k <= steps; ++k) d.push_back(std::min(to, from + k * step));
  return d;
}

std::optional<Scan> DelayScan(const Signature& sig, int32_t holes, const std::vector<double>& delaysMs,
                              const Settings& settings, const Progress& progress) {
  Scan scan;
  const int64_t trials = std::max<int64_t>(0, settings.trials);
  const int64_t total = trials * static_cast<int64_t>(delaysMs.size());
  std::vector<TrialPeaks> peaks(static_cast<size_t>(trials));  // reused from delay to delay
  std::vector<double> ppv(peaks.size());
  for (size_t r = 0; r < delaysMs.size(); ++r) {
    const std::vector<double> times = EvenTimes(holes, delaysMs[r], sig.rate);
    if (!Batch(sig, times, settings, peaks.data(), trials, static_cast<int64_t>(r) * trials, total, progress))
      return std::nullopt;
    for (size_t k = 0; k < peaks.size(); ++k) ppv[k] = peaks[k].ppv;
    scan.rows.push_back({delaysMs[r], SpreadOf(ppv)});
    if (scan.rows.back().ppv.p95 < scan.rows[scan.best].ppv.p95) scan.best = r;
  }
  return scan;
}

}  // namespace gvx::scatter
