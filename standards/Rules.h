#pragma once
#include <string>
#include <vector>

namespace gvx::standards {

// What a rule limits.
enum class Quantity {
  VitessePonderee,   // the weighted peak particle velocity of each velocity channel
  VitesseDemiPeriode,  // the peak velocity of each half-period, at the half-period's frequency
  VitesseCrete,      // the peak particle velocity of each velocity channel, at any frequency
  Surpression,       // the peak air overpressure level, in dB
};

// How the limit follows the frequency.
enum class Forme {
  Constante,         // one value (maybe chosen by --distance or --microphone)
  Lineaire,          // straight lines between corners, linear in frequency; the end values outside
  Paliers,           // steps: each value up to its bound
};

struct Coin {
  double frequence;  // Hz
  double valeur;     // mm/s
};

// One step of a stepped limit: `valeur` for frequencies below `borne` (up to
// and including it when `inclus`); the last step has no bound.
struct Palier {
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

enum class Reglage { Aucun, Distance, Microphone };

struct Rule {
  std::string nom;
  std::string titre;
  std::string source;     // document, edition, table or clause
  Quantity grandeur;
  std::string frequence;  // how the frequency of a value is taken, in words
  Forme forme;
  std::vector<Coin> coins;        // Lineaire
  std::vector<Palier> paliers;    // Paliers
  double valeur = 0;              // Constante without a setting
  Reglage reglage = Reglage::Aucun;
  std::vector<Choice> choix;       // Constante chosen by the setting
  std::string limite;             // the limit in words, for reports
};

// Every rule, in the order `gvx check --standards` lists them.
const std::vector<Rule>& Rules();

// The rule of that name, or nullptr.
const Rule* FindRule(const std::string& nom);

// The allowed value of a Lineaire or Paliers rule at f Hz (mm/s).
double AllowedValue(const Rule& r, double f);

// The choice a setting gives (a distance in metres, a microphone's low
// frequency limit in Hz); nullptr when the microphone is not one of the table.
const Choice* ChoiceFor(const Rule& r, double reglage);

}  // namespace gvx::standards
