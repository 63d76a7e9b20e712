#pragma once
// What every benchmark here needs for its ratio: the best time of each side
// over interleaved rounds, timed by Google Benchmark or by hand.
#include <benchmark/benchmark.h>

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The best (least) time of each named side over its rounds: the round least
// disturbed by other work on the machine.
class BestRounds {
 public:
  void Keep(const std::string& name, double t) {
    const auto it = best_.find(name);
    if (it == best_.end()) {
      best_[name] = t;
      names_.push_back(name);
    } else if (t < it->second) {
      it->second = t;
    }
  }
  // The best time of `name`; nothing when no round of it ran.
  std::optional<double> Of(const std::string& name) const {
    const auto it = best_.find(name);
    return it == best_.end() ? std::nullopt : std::optional<double>(it->second);
  }
  // Names in the order first kept.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::map<std::string, double> best_;
  std::vector<std::string> names_;
};

// The console output as usual, and the best rounds of each benchmark.
class BestTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      real.Keep(name, run.GetAdjustedRealTime());
      cpu.Keep(name, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  BestRounds real;  // wall time per iteration, in the benchmark's unit
  BestRounds cpu;   // CPU time per iteration, in the benchmark's unit
};

// A figure with a fixed number of decimals, for the ratio lines.
inline std::string Decimals(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// "ours unit / ref unit = ratio" and whether it meets `target`, one line; "not
// measured" when a side did not run.
inline std::string RatioLine(std::optional<double> ours, std::optional<double> ref, const std::string& unit,
                             double target) {
  if (!ours || !ref || *ref <= 0) return "not measured\n";
  const double ratio = *ours / *ref;
  const std::string t = Decimals(target, 1);
  return Decimals(*ours, 2) + " " + unit + " / " + Decimals(*ref, 2) + " " + unit + " = " + Decimals(ratio, 2) +
         (ratio <= target ? " (target " + t + " met)\n" : " (ABOVE the " + t + " target)\n");
}
