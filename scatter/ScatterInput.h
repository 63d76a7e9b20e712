#pragma once
// What the delay scatter reads from the loaded record and sequence, and from
// the texts a user types, shared by gvx simulate and the "Scatter..." dialog.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/Problem.h"
#include "scatter/ScatterRun.h"
#include "scatter/ScatterTrials.h"

namespace gvx::scatter {

// Bounds that keep a mistyped number from running for days or filling memory.
constexpr int64_t kMostDialogTrials = 1'000'000;
constexpr size_t kMostScanDelays = 10'000;
// A scan runs its trials at every delay: trials × delays is bounded too.
constexpr int64_t kMostScanTrials = 10'000'000;

// Why `trials` at each of `delays` delays are too much work, in words; empty when they are not.
std::string ScanWorkProblem(int64_t trials, size_t delays);

// Refused when the firing times may leave the samples the peaks examine
// (100 to N-101) of a signature of `samples` samples at `rate`: the last
// nominal time plus three standard deviations of scatter at or after sample
// N-100, or the first minus them before sample 100 - N (with a scan, the
// holes fired at its largest delay too). Nothing when every time stays inside.
std::optional<Problem> ReachProblem(int32_t samples, double rate, const std::vector<double>& times, double scatterMs,
                                    const std::optional<std::vector<double>>& delaysMs);

// The loaded sequence's firing times in samples, up to the first negative one.
std::vector<double> LoadedFiringTimes();

// The loaded sequence's firing times (Etat) as the request's; Unreadable
// when it holds none.
Problems ReadLoadedSequence(Request& request);

// The loaded record (Etat) as the request's signature; Unreadable, and the
// request left as it was, when it cannot be one: equipment 106, whose motion
// channels hold accelerations, 200 samples or fewer, a velocity factor that
// is not above 0, velocities that are not finite numbers, or no motion recorded.
Problems ReadLoadedSignature(Request& request);

// What was simulated, one line, for the chart and the page.
std::string RunTitle(size_t holes, const Settings& settings);

// The dialog's boxes as typed: numbers with the user's decimal separator.
struct InputTexts {
  std::string scatterMs, trials, limit;  // the limit may be left empty
  bool scan = false;
  std::string from, to, step;  // the scan's delays in ms, read when `scan`
};

// The scatter, trials, limit and scan the texts ask for, into the request;
// the first value that is not usable (BadValue), and the request left as it
// was, when one is not.
Problems ReadInput(const InputTexts& texts, Request& request);

}  // namespace gvx::scatter
