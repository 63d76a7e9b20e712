/*
 * Formats results as fixed-width text: a table of percentiles, and notes on trials that lost a
 * hole outside the examined samples. Right and Left pad a string to a width. The notes come back
 * empty when there is nothing to report.
 */
#include "scatter/ScatterReport.h"

#include "common/Fixed.h"

namespace gvx::scatter {

namespace {

std::string Right(const std::string& s, size_t width) {
  // A string longer than the width is returned whole, widening its row rather than being cut.
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}
std::string Left(const std::string& s, size_t width) {
  return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

// Where a lost hole went, after the count of the trials that lost one.
std::string Where(int32_t samples) {
  return " lost a hole outside the record: scattered after sample " + std::to_string(samples - kExaminedEdge - 1) +
         " (the last the peaks examine), or so early that its motion was over before sample " +
         std::to_string(kExaminedEdge) + ", it added nothing to that trial's peaks";
}

}  // namespace

std::string PercentileTable(const Distribution& d) {
  // Each row has a 16-character name column (2 spaces plus 14), then four right-aligned columns of
  // 10 characters, matching this heading.
  std::string s = "  peak in mm/s          P5       P50       P95       max\n";
  auto row = [&](const std::string& name, const Spread& p) {
    s += "  " + Left(name, 14) + Right(fixed(p.p5, 15, 2), 10) + Right(fixed(p.p50, 15, 2), 10) +
         Right(fixed(p.p95, 15, 2), 10) + Right(fixed(p.max, 15, 2), 10) + "\n";
  };
  row("PPV", d.ppv);
  row("vector sum", d.vectorSum);
  // The channel rows follow Distribution::channels, named from kChannelNames.
  for (int c = 0; c < kChannels; ++c) row(kChannelNames[c], d.channels[static_cast<size_t>(c)]);
  return s;
}

std::string HolesOutsideNote(int32_t samples, const Distribution& d) {
  if (d.trialsWithHolesOutside <= 0) return {};
  return std::to_string(d.trialsWithHolesOutside) + " of " + std::to_string(d.trials) +
         (d.trials == 1 ? " trial" : " trials") + Where(samples);
}

std::string ScanHolesOutsideNote(int32_t samples, const Scan& scan) {
  int64_t lost = 0, delays = 0;
  const ScanRow* first = nullptr;
  // Adds up the lost trials over every row and counts the delays that lost any. It keeps the first
  // such row, whose delay is named in the note.
  for (const ScanRow& row : scan.rows) {
    if (row.trialsWithHolesOutside == 0) continue;
    lost += row.trialsWithHolesOutside;
    ++delays;
    if (!first) first = &row;
  }
  if (!first) return {};
  return "in the delay scan, " + std::to_string(lost) + " trials at " + std::to_string(delays) +
         (delays == 1 ? " delay (" : " delays (the first ") + fixed(first->delayMs, 15, 2) + " ms)" + Where(samples);
}

}  // namespace gvx::scatter
