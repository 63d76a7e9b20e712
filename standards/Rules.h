#pragma once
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
};

struct Corner {
  double frequence;  // Hz
  double valeur;     // mm/s
};

// One step of a stepped limit: `valeur` for frequencies below `borne` (up to
// and including it when `inclus`); the last step has no bound.
struct Step {
  double borne;
  bool inclus;
  double valeur;
};

// A choice made from a setting: the value for settings up to `jusqua`.
struct Choice {
  double jusqua;  // metres or Hz; the last choice is for everything above
  double valeur;  // mm/s or dB
  const char* texte;
};

enum class SettingKind { None, Distance, Microphone };

struct Rule {
  std::string nom;
  std::string titre;
  std::string source;     // document, edition, table or clause
  Quantity grandeur;
  std::string frequence;  // how the frequency of a value is taken, in words
  Shape forme;
  std::vector<Corner> coins;      // Linear
  std::vector<Step> paliers;      // Steps
  double valeur = 0;              // Constant without a setting
  SettingKind reglage = SettingKind::None;
  std::vector<Choice> choix;      // Constant chosen by the setting
  std::string limite;             // the limit in words, for reports
};

// Every rule, in the order `gvx check --standards` lists them.
const std::vector<Rule>& Rules();

// The rule of that name, or nullptr.
const Rule* FindRule(const std::string& nom);

// The allowed value of a Linear or Steps rule at f Hz (mm/s).
double AllowedValue(const Rule& r, double f);

// The choice a setting gives (a distance in metres, a microphone's low
// frequency limit in Hz); nullptr when the microphone is not one of the table.
const Choice* ChoiceFor(const Rule& r, double reglage);

}  // namespace gvx::standards
