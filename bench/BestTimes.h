#pragma once
// What every benchmark here needs for its ratio: the console output as usual,
// plus the best time per iteration of each benchmark over its interleaved
// rounds (the round least disturbed by other work on the machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

class BestTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      Keep(real, name, run.GetAdjustedRealTime());
      Keep(cpu, name, run.GetAdjustedCPUTime());
      if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, double> real;  // best wall time, in the benchmark's unit
  std::map<std::string, double> cpu;   // best CPU time, in the benchmark's unit
  std::vector<std::string> order;      // names in the order first reported

 private:
  static void Keep(std::map<std::string, double>& best, const std::string& name, double t) {
    const auto it = best.find(name);
    if (it == best.end() || t < it->second) best[name] = t;
  }
};

// A figure with a fixed number of decimals, for the ratio lines.
inline std::string Decimals(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}
