#pragma once
#include <optional>
#include <string>

namespace gvx {

// The peak of one channel of the loaded record as the information panel, the
// page heading and `gvx info` show it; each lays the fields out its own way.
struct ChannelPeak {
  double value;      // in `unit`
  int decimals;      // decimals the value is shown with
  const char* unit;  // "dB" or "kPa" (acoustic), "mm/s" or "mg" (motion)
  double hertz;      // frequency of the peak (FrequenceduMax)
  // The value and the frequency as every one of them writes them.
  std::string ValueText() const;
  std::string HertzText() const;
};

// The four channels' peaks. The acoustic one is a level in dB when the
// acoustic factor is 1 (a silent microphone reads the level of 1 Pa), kPa
// otherwise; the motion ones are mg for equipment 106 (an accelerometer),
// else mm/s converted by `mmPerSecond`: the panel and `gvx info` have always
// multiplied in MmPerSecondPanel's order and the page in MmPerSecond's, and
// the last bit may differ.
struct PeakLines {
  ChannelPeak acoustic, radial, transverse, vertical;
};
PeakLines RecordPeakLines(double (*mmPerSecond)(double counts, double coefVitesse));

// The peak vector sum (mm/s) and its time (s) as `gvx info` and the reports write them.
std::string VectorSumText(double mmPerSecond);
std::string VectorSumTimeText(double seconds);

// The peak vector sum of the three velocities of the loaded record, in mm/s,
// with its time in seconds from the first sample; nullopt for equipment 106,
// whose motion channels hold accelerations.
struct VectorSumPeak {
  double mm_s;
  std::optional<double> time;  // none for a record too short to be examined
};
std::optional<VectorSumPeak> RecordVectorSum();

}  // namespace gvx
