#pragma once
// One delay-scatter run, the same for gvx simulate and the "Scatter..."
// dialog: the sequence's trials, the delay scan, and the trials again at the
// scan's best delay, with its refusals and notes as problems.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/Problem.h"
#include "scatter/ScatterStats.h"
#include "scatter/ScatterTrials.h"

namespace gvx::scatter {

struct Request {
  Signature signature;        // the record of a single hole
  std::vector<double> times;  // the sequence's firing times, in samples
  Settings settings;          // scatter, trials, seed and threads
  std::optional<double> limit;                // mm/s: the share of trials whose PPV is above it
  std::optional<std::vector<double>> delays;  // the delay scan's, in ms
  bool bestDelayTrials = false;               // with a scan, its best delay's trials again (their histogram)
};

struct Outcome {
  // A refusal, after which nothing ran: Refused when the firing times may
  // leave the record, Unreadable when the sum of the holes is not a number.
  // Otherwise the trials that lost a hole outside the record, as Notes.
  Problems problems;
  bool stopped = false;           // the progress stopped the run: nothing below is set
  Distribution distribution;      // of the trials at the sequence's firing times
  std::optional<Share> share;     // of those trials over the limit
  std::optional<Scan> scan;       // with a delay scan
  std::optional<Distribution> best;  // when asked, at the scan's best delay: the draws of its row
  std::optional<Share> bestShare;    // of those trials over the limit

  // True when the trials ran to their end.
  bool Complete() const;
};

// The trials of the whole run, which the progress counts up to.
int64_t RunTrialCount(const Request& request);

// Why the request cannot run (the first reason); empty when it can. Reads
// the request only, so that a worker thread may call it.
Problems Check(const Request& request);

// Check, then every trial of the request. `progress` is called on the calling
// thread with the trials done and RunTrialCount; returning false stops the run.
Outcome Run(const Request& request, const Progress& progress = {});

}  // namespace gvx::scatter
