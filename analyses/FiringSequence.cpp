#include "analyses/FiringSequence.h"

#include <algorithm>
#include <vector>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/LineSource.h"

namespace gvx {

std::string CoupeChampSequence(std::string_view ligne, int32_t& position) {
  if (position < 1 || static_cast<size_t>(position) > ligne.size()) return {};
  const size_t debut = static_cast<size_t>(position) - 1;
  size_t fin = debut + 1;  // the first character is always taken
  while (fin < ligne.size() && ligne[fin] != ';') ++fin;
  position = static_cast<int32_t>(fin) + 2;  // past the ";"
  return std::string(ligne.substr(debut, fin - debut));
}

namespace {

// An empty sequence: the end mark everywhere.
void VideTable() { std::fill(Etat.TempsDeDepart.begin(), Etat.TempsDeDepart.end(), -1); }

thread_local FinListeSequence derniereFin;

// Reads the times; raises on the first fault, leaving the table part-written.
FinListeSequence Lit(detail::LineSource& entree) {
  const std::string& fichierTemps = entree.Name();
  entree.Next();  // header
  int32_t k = 0;
  int32_t numero = 1;
  FinListeSequence fin;
  while (!entree.AtEnd()) {
    const std::string_view ligne = entree.Next();
    ++numero;
    if (ligne.empty()) break;
    int32_t p = 1;
    CoupeChampSequence(ligne, p);
    const std::string champ = CoupeChampSequence(ligne, p);
    int32_t temps = 0;
    if (!TryStrToInt(champ, temps))
      throw ConversionError("'" + Quotable(champ) + "' is not a valid integer value (firing time, line " +
                            IntToStr(numero) + " of \"" + fichierTemps + "\")");
    if (temps < 0) {
      // The list ends here; what follows is only counted, for the caller to report.
      fin.ligne = numero;
      while (!entree.AtEnd() && !entree.Next().empty()) ++fin.lignesIgnorees;
      break;
    }
    // Checked after the end mark, so that 999 times closed by -1 still fit.
    if (k == MaxTempsDeDepart)
      throw Error("Firing sequence \"" + fichierTemps + "\" holds more than " +
                  IntToStr(MaxTempsDeDepart) + " firing times, the most a sequence can hold");
    Etat.TempsDeDepart[static_cast<size_t>(k++)] = temps;
  }
  // k <= 999 here, so the end mark always fits.
  std::fill(Etat.TempsDeDepart.begin() + k, Etat.TempsDeDepart.end(), -1);
  return fin;
}

}  // namespace

FinListeSequence LectureValeurTempsDeDepart(const std::string& fichierTemps) {
  derniereFin = {};
  try {
    thread_local std::vector<char> tampon;
    detail::LineSource entree(fichierTemps, tampon);  // regular files only
    return LectureValeurTempsDeDepart(entree);
  } catch (...) {
    VideTable();  // also when the file does not open
    throw;
  }
}

FinListeSequence LectureValeurTempsDeDepart(detail::LineSource& entree) {
  derniereFin = {};
  try {
    derniereFin = Lit(entree);
  } catch (...) {
    VideTable();
    throw;
  }
  return derniereFin;
}

const FinListeSequence& FinDerniereSequence() { return derniereFin; }

}  // namespace gvx
