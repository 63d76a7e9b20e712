#pragma once
// What gvx's commands accept: their options, in one place, and the numbers
// given to them.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "common/Conversions.h"

namespace gvx::cli {

// The options of each command, separated by blanks. Each command's parser
// refuses any other word that starts with a dash before reading its own, and
// a test holds every help text to naming all of them.
struct CommandOptions {
  const char* commande;
  const char* options;
};
inline constexpr CommandOptions kCommandOptions[] = {
    {"info", "--json --lenient -- -h --help --version"},
    {"analyse",
     "--zero --spectrum --weighting --filter --displacement --acceleration --simulate --vf --all --out -j --lenient "
     "-- -h --help --version"},
    {"check",
     "--standard --standards --distance --microphone --json --csv -j --lenient -- -h --help --version"},
    {"render",
     "--view --png --size --tmin --tmax --filter --simulate --out --lenient -- -h --help --version"},
    {"report",
     "--view --pdf --memo --tmin --tmax --filter --simulate --out --dpi --lenient -- -h --help --version"},
    {"list", "--xlsx -- -h --help --version"},
    {"open", "-- -h --help --version"},
    {"sitelaw",
     "--ppv --airblast --confidence --target --distance --law --json --csv --png --pdf --lenient -- -h --help --version"},
    {"simulate",
     "--sequence --scatter-ms --trials --seed --limit --delay-scan -j --json --png --pdf --lenient -- -h --help "
     "--version"},
};

// False when `mot` is an option (a dash and more) that `commande` does not
// take. "-j" also takes its value joined to it ("-j4").
inline bool OptionAccepted(std::string_view commande, std::string_view mot) {
  if (mot.size() < 2 || mot[0] != '-') return true;
  for (const auto& c : kCommandOptions) {
    if (commande != c.commande) continue;
    std::string_view liste = c.options;
    while (!liste.empty()) {
      const size_t fin = std::min(liste.find(' '), liste.size());
      const std::string_view o = liste.substr(0, fin);
      if (mot == o || (o == "-j" && mot.substr(0, 2) == o)) return true;
      liste.remove_prefix(std::min(fin + 1, liste.size()));
    }
  }
  return false;
}

// A decimal number given to an option: with a point whatever the locale, or
// with the user's decimal separator; nullopt for anything else, and for
// values that are not finite.
inline std::optional<double> OptionNumber(const std::string& texte) {
  double v = 0;
  if (!(TryStrToFloat(texte, v, '.') || TryStrToFloat(texte, v)) || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace gvx::cli
