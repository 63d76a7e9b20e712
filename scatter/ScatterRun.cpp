/*
 * Runs a whole simulation from a request. Check refuses the request first. Then come RunTrials on
 * the nominal times, DelayScan over any delays, and optionally RunTrials again at the scan's best
 * delay. Progress is reported against the single total from RunTrialCount, each stage offset by
 * the trials before it. A stop in any stage returns an Outcome marked stopped, without its
 * distribution or scan. Shares over the limit and notes on lost holes are added only after every
 * stage has finished.
 */
#include "scatter/ScatterRun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analyses/Measurable.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterReport.h"

namespace gvx::scatter {

namespace {

// The largest magnitude of the signature's samples, in counts.
double LargestCount(const Signature& sig) {
  double largest = 0;
  for (const std::vector<double>& channel : sig.padded)
    for (double v : channel) largest = std::max(largest, std::fabs(v));
  return largest;
}

void AddNote(Problems& problems, std::string text) {
  if (!text.empty()) problems.push_back({ProblemKind::Note, 0, std::move(text)});
}

}  // namespace

bool Outcome::Complete() const {
  // Notes alone do not make an outcome incomplete; any other problem, or a stop, does.
  return !stopped && std::all_of(problems.begin(), problems.end(),
                                 [](const Problem& p) { return p.kind == ProblemKind::Note; });
}

int64_t RunTrialCount(const Request& r) {
  // For example, 1000 trials with 21 delays and best-delay trials give 1000 * (1 + 22) = 23000;
  // without delays, 1000.
  const int64_t delays = r.delays ? static_cast<int64_t>(r.delays->size()) + (r.bestDelayTrials ? 1 : 0) : 0;
  return r.settings.trials * (1 + delays);
}

Problems Check(const Request& r) {
  const Signature& sig = r.signature;
  // The reach check comes before the sum check, and either one ends the checks.
  if (std::optional<Problem> reach = ReachProblem(sig.n, sig.rate, r.times, r.settings.scatterMs, r.delays))
    return {std::move(*reach)};
  // Every hole at the record's largest velocity must still sum to a number.
  if (std::string sum = NonFiniteVelocities(static_cast<int64_t>(r.times.size()), LargestCount(sig), sig.coefVitesse,
                                            sig.sensitivity);
      !sum.empty())
    return {{ProblemKind::Unreadable, 0, std::move(sum)}};
  return {};
}

Outcome Run(const Request& r, const Progress& progress) {
  Outcome out;
  out.problems = Check(r);
  if (!out.problems.empty()) return out;
  const Signature& sig = r.signature;
  const int32_t holes = static_cast<int32_t>(r.times.size());
  const int64_t total = RunTrialCount(r);
  // Each stage's progress counted over the whole run.
  const auto stage = [&](int64_t before) -> Progress {
    if (!progress) return {};
    // The callback holds a reference to progress, so it must not outlive this call.
    return [&progress, before, total](int64_t done, int64_t) { return progress(before + done, total); };
  };
  std::optional<Distribution> d = RunTrials(sig, r.times, r.settings, stage(0));
  if (!d) {
    out.stopped = true;
    return out;
  }
  if (r.delays) {
    // The scan's progress starts after the nominal trials.
    out.scan = DelayScan(sig, holes, *r.delays, r.settings, stage(r.settings.trials));
    if (!out.scan) {
      out.stopped = true;
      return out;
    }
    // The same seed gives the best delay's row its own draws again: the same P50 and P95.
    if (r.bestDelayTrials && !out.scan->rows.empty()) {
      // The same settings and seed rerun the best row's delay. Its progress starts after the
      // nominal trials and one block of trials for each row.
      out.best = RunTrials(sig, EvenTimes(holes, out.scan->rows[out.scan->best].delayMs, sig.rate), r.settings,
                           stage(r.settings.trials * static_cast<int64_t>(1 + out.scan->rows.size())));
      if (!out.best) {
        // A stopped rerun also drops the scan, so the outcome holds no half-finished results.
        out.scan.reset();
        out.stopped = true;
        return out;
      }
    }
  }
  // The distribution is moved in only once every stage has succeeded.
  out.distribution = std::move(*d);
  if (r.limit) {
    out.share = ShareOver(out.distribution.Ppv(), *r.limit);
    if (out.best) out.bestShare = ShareOver(out.best->Ppv(), *r.limit);
  }
  // The notes are of kind Note, so Complete still holds.
  AddNote(out.problems, HolesOutsideNote(sig.n, out.distribution));
  if (out.scan) AddNote(out.problems, ScanHolesOutsideNote(sig.n, *out.scan));
  return out;
}

}  // namespace gvx::scatter
