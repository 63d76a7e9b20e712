#include <string>

#include "common/Conversions.h"
#include "records/Equipment.h"
#include "records/FieldSplit.h"
#include "records/RecordReaders.h"

namespace gvx {

// Field splitter of record lines (blank, comma or slash ends a field).
std::string LectureDonnees(std::string_view Donnees, int32_t& positionliste) {
  return std::string(detail::CutField(Donnees, positionliste));
}

// Comma field reader of the identification line (blanks and slashes kept).
std::string IndiqueDateheure(std::string_view Donnees, int32_t& positionliste) {
  std::string resultat;
  int64_t i = positionliste;
  if (i >= 1) {
    while (i <= static_cast<int64_t>(Donnees.size()) && Donnees[static_cast<size_t>(i - 1)] != ',') {
      resultat.push_back(Donnees[static_cast<size_t>(i - 1)]);
      ++i;
    }
  }
  // Saturate rather than overflow when called again and again past the end.
  positionliste = i < INT32_MAX ? static_cast<int32_t>(i + 1) : INT32_MAX;
  return resultat;
}

// FFT length of a record of n samples.
int32_t ChoixTailleFFT(int32_t n) {
  if (n <= 4096) return 4096;
  if (n <= 8192) return 8192;
  if (n <= 16384) return 16384;
  return 32768;
}

// Velocity factor from the sensitivity text and the equipment number. The
// recorder writes the sensitivity with a point: it is read with a point
// whatever the user's settings, so a record gives the same velocities on
// every desktop. The table of usual texts stays as the fallback.
double CoefVitesseDepuisSensibilite(const std::string& sensibilite, int32_t numeroAppareil) {
  double coef = 0.0625;
  double v = 0;
  if (TryStrToFloat(sensibilite, v, '.')) {
    coef = v;
  } else if (sensibilite == "0.0393") {
    coef = 0.0393;
  } else if (sensibilite == "0.0625") {
    coef = 0.0625;
  } else if (sensibilite == "0.2500" || sensibilite == "0.25") {
    coef = 0.25;
  }
  if (HoldsAccelerations(numeroAppareil)) coef = 1.0;
  return coef;
}

bool SensibiliteLisible(const std::string& sensibilite) {
  double v = 0;
  return TryStrToFloat(sensibilite, v, '.') || sensibilite == "0.0393" || sensibilite == "0.0625" ||
         sensibilite == "0.2500" || sensibilite == "0.25";
}

// Acoustic factor of an equipment: its counts times this give pascals.
double CoefAcoustiqueDepuisAppareil(int32_t numeroAppareil) {
  return numeroAppareil == 120 ? 71.0 : 1.0;
}

// Base of the output file names: the path without its file's extension.
std::string NameWithoutExtension(const std::string& chemin) {
  const size_t barre = chemin.find_last_of("/\\");
  const size_t debutNom = barre == std::string::npos ? 0 : barre + 1;
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || point < debutNom) return chemin;
  return chemin.substr(0, point);
}

}  // namespace gvx
