#pragma once
#include <optional>
#include <string>
#include <vector>

#include "standards/Rules.h"

namespace gvx::standards {

struct Settings {
  std::optional<double> distance;    // metres from the blast to the structure
  std::optional<double> microphone;  // the microphone's lower frequency limit, Hz
};

// A setting a rule needs and lacks, or one out of range: the message, empty when usable.
std::string MissingSettings(const std::vector<const Rule*>& regles, const Settings& p);

// One point a verdict examined against the limit at its frequency: a
// half-period of a velocity channel, or a channel's peak for a rule that does
// not follow the frequency.
struct ExaminedPoint {
  const char* channel = "";  // radial, transverse or vertical
  double frequency = 0;      // Hz
  double velocity = 0;       // mm/s
  double allowed = 0;        // mm/s at that frequency
  double ratio = 0;          // velocity / allowed
  double time = 0;           // s from the first sample
};

struct Verdict {
  std::string rule;
  bool complies = true;
  std::string channel;     // the governing channel: radial, transverse, vertical or acoustic
  double measured = 0;     // in `unit`
  double allowed = 0;
  std::string unit;        // "mm/s" or "dB"
  double frequency = 0;    // Hz
  double time = 0;         // s from the first sample
  double margin = 0;       // percent of the allowed value left (negative: over the limit)
  std::string method;      // in words a report can quote
  // The half-period points against the limit curve (fr1994 only; points < 0 otherwise).
  int points = -1;
  int pointsAbove = 0;
  double worstRatio = 0;  // the largest velocity / curve ratio among the points
  // Every point behind the verdict, in channel then time order (none for the
  // airblast rules).
  std::vector<ExaminedPoint> examined;
};

// Raises gvx::Error when the loaded record cannot be checked under any rule:
// its stated sampling rate (Etat.Fallbacks.statedRate) is not the one the
// reader kept (unless the load accepted the record's fallbacks,
// Etat.DefautsAcceptes).
void CheckStatedRate();

// Raises gvx::Error when the loaded record gives nothing to measure under
// these rules: 200 samples or fewer (only samples 100 to N-101 are examined),
// or, for a velocity rule, a velocity factor that is not above 0 or one that
// makes the velocities infinite.
void CheckMeasurable(const std::vector<const Rule*>& regles);

// One text per channel these rules look at whose first or last 100 samples,
// which no verdict examines, hold a larger value than the samples examined.
std::vector<std::string> IgnoredMargins(const std::vector<const Rule*>& regles);

// The verdict of the loaded record under one rule, once CheckStatedRate and
// CheckMeasurable have passed. Raises gvx::Error when the record cannot be
// checked under it (motion channels holding accelerations, no motion or no
// overpressure recorded, a value that is not a finite number).
// A value equal to the limit complies: measured and allowed values are taken
// as the decimals they stand for.
Verdict VerdictOf(const Rule& r, const Settings& p);

// The allowed value (mm/s) that the verdict of velocity rule `r` sets a point
// of f Hz against: the rule's limit at that frequency, the velocity-frequency
// view's curve for fr1994, the constant (or the distance's choice) for a rule
// that does not follow the frequency; 0 for an airblast rule.
double ExaminedLimit(const Rule& r, const Settings& p, double f);

// The margin as `gvx check` writes it, fixed(margin, P, D), with a minus sign
// when the record exceeds the limit by less than the last decimal shown: an
// exceeding record never reads "0.0 %".
std::string MarginText(const Verdict& v, int P, int D);

// The record checks, then the verdict under each rule, in their order.
std::vector<Verdict> VerdictsOf(const std::vector<const Rule*>& regles, const Settings& p);

// A number for the method texts: fixed decimals, always a point.
std::string MethodNumber(double v, int decimales);

}  // namespace gvx::standards
