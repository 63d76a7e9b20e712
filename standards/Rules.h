#pragma once
#include <optional>
#include <string>
#include <vector>

namespace gvx::standards {

// What a rule limits.
enum class Quantity {
  WeightedVelocity,    // the weighted peak particle velocity of each velocity channel
  HalfPeriodVelocity,  // the peak velocity of each half-period, at the half-period's frequency
  PeakVelocity,        // the peak particle velocity of each velocity channel, at any frequency
  Overpressure,        // the peak air overpressure level, in dB
};

// How the limit follows the frequency.
enum class Shape {
  Constant,          // one value (maybe chosen by --distance or --microphone)
  Linear,            // straight lines between corners, linear in frequency; the end values outside
  Steps,             // steps: each value up to its bound
  LogLog,            // straight lines between corners on log-log axes; the last value above, and
                     // below the first corner the first value or a displacement (`lowDisplacement`)
};

struct Corner {
  double frequency;  // Hz
  double value;      // mm/s
};

// One step of a stepped limit: `value` for frequencies below `bound` (up to
// and including it when `inclusive`); the last step has no bound.
struct Step {
  double bound;
  bool inclusive;
  double value;
};

// A choice made from a setting: the value for settings up to `upTo`.
struct Choice {
  double upTo;    // metres or Hz; the last choice is for everything above
  double value;   // mm/s or dB
  const char* text;
};

enum class SettingKind { None, Distance, Microphone };

// A rule on the records of a calendar year: at most `sharePercent` of them
// over `value` (mm/s or dB, the unit of the rule's quantity).
struct SeasonLimit {
  double value;
  double sharePercent;
};

struct Rule {
  std::string name;
  std::string title;
  std::string source;     // document, edition, table or clause
  Quantity quantity;
  std::string frequency;  // how the frequency of a value is taken, in words
  Shape shape;
  std::vector<Corner> corners;    // Linear, LogLog
  double lowDisplacement = 0;     // LogLog: mm zero to peak below the first corner; 0 for none
  std::vector<Step> steps;        // Steps
  double value = 0;               // Constant without a setting
  SettingKind setting = SettingKind::None;
  std::vector<Choice> choices;    // Constant chosen by the setting
  std::string limit;              // the limit in words, for reports
  std::optional<SeasonLimit> season;  // also a limit on each calendar year's records
};

// Every rule, in the order `gvx check --standards` lists them.
const std::vector<Rule>& Rules();

// The rule of that name, or nullptr.
const Rule* FindRule(const std::string& nom);

// The allowed value of a Linear, LogLog or Steps rule at f Hz (mm/s).
double AllowedValue(const Rule& r, double f);

// The choice a setting gives (a distance in metres, a microphone's low
// frequency limit in Hz); nullptr when the microphone is not one of the table.
const Choice* ChoiceFor(const Rule& r, double reglage);

}  // namespace gvx::standards
