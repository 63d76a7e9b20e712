#pragma once
// What the site law takes from a record: its peaks and its date.
#include <optional>
#include <string>

namespace gvx::sitelaw {

struct RecordPeaks {
  int equipment = 0;
  // The largest of the radial, transverse and vertical peaks, mm/s, unrounded
  // (as the information panel computes them).
  double component = 0;
  // The peak vector sum of the three velocities, mm/s; none for equipment 106.
  std::optional<double> vectorSum;
  double overpressure = 0;  // Pa
  std::string date;         // the date the information panel shows
};

// The peaks of the record in the analysis state, after a load.
RecordPeaks PeaksOfLoadedRecord();

}  // namespace gvx::sitelaw
