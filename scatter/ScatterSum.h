#pragma once
// The blast simulation with fractional firing times: one trial's sum of the
// signature's velocity channels and its peaks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/ArrayTypes.h"

namespace gvx::scatter {

// Radial, transverse, vertical: the order of every per-channel array here.
constexpr int kChannels = 3;
// Samples the peaks leave out at each end of the record, as ValeurMax does.
constexpr int32_t kExaminedEdge = 100;

// The single-hole record the trials add up: its velocity channels as doubles
// between n + 2 zeros on each side, so that any firing time that touches the
// record reads its samples, or zeros, without a test at the ends.
struct Signature {
  int32_t n = 0;           // samples per channel
  int64_t offset = 0;      // where Voie[0] is in `padded`: n + 2
  double rate = 0;         // samples per second
  double coefVitesse = 0;  // mm/s = counts * 0.254 * coefVitesse, as gvx info gives it
  std::string sensitivity;  // the record's sensitivity (line 7) the factor comes from, for the words of a problem
  std::array<std::vector<double>, kChannels> padded;  // 3·offset entries
};

// The signature from three channels of `n` samples (clamped to the table).
Signature MakeSignature(const TableauSignalsismique& radial, const TableauSignalsismique& transverse,
                        const TableauSignalsismique& vertical, int32_t n, double rate, double coefVitesse);
// The same from the loaded record (Etat), with its sensitivity.
Signature SignatureOfLoadedRecord();

// One trial's peaks in mm/s, over samples 100 .. n-101.
struct TrialPeaks {
  std::array<double, kChannels> channel{};  // largest magnitude per channel
  double ppv = 0;                           // the largest of the three
  double vectorSum = 0;                     // largest sqrt(R² + T² + V²)
  int32_t holesOutside = 0;                 // holes that add nothing to those samples
};

// Whether a hole fired at `tau` (in samples) can add to samples 100 .. n-101,
// those the peaks examine: false when it fires after the last of them
// (tau >= n - 100), so early that its whole signal is over before the first
// (tau <= 100 - n), or at a time that is not a number.
bool FiresInsideExamined(double tau, int32_t n);

// The sum of one channel at the firing times `taus` (in samples, any real
// value): out[i] = sum over the times, in their order, of
// (1 - w)·Voie[i - s] + w·Voie[i - s - 1] with s = floor(tau), w = tau - s,
// indices outside 0 .. n-1 adding nothing; out has n entries. Whole times
// give the integer sum of "Signal Simulation" exactly (while it fits in 53 bits).
std::vector<double> SumChannel(const Signature& sig, int channel, const std::vector<double>& taus);

// One firing time as the sum reads it: s = floor(tau), and the weights
// a = 1 - w of Voie[i - s] and b = w of Voie[i - s - 1].
struct HoleWeights {
  int64_t s = 0;
  double a = 0, b = 0;
};

// Reused between trials so that a trial allocates nothing.
class TrialWorkspace {
 public:
  TrialWorkspace();
  TrialPeaks Peaks(const Signature& sig, const std::vector<double>& taus);

 private:
  std::vector<HoleWeights> holes_;
  std::vector<double> tile_;  // kChannels blocks of kTile samples
};

}  // namespace gvx::scatter
