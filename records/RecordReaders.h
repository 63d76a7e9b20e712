#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/ArrayTypes.h"
#include "records/Fallbacks.h"

namespace gvx {

namespace detail {
class LineSource;
}

// Field splitter of record lines: from the 1-based position `positionliste`,
// takes one character whatever it is, then up to the next blank, comma or
// slash; moves `positionliste` two past the last character taken.
std::string LectureDonnees(std::string_view Donnees, int32_t& positionliste);

// Comma field reader: the text from `positionliste` up to the next comma (or
// the end); `positionliste` comes back just past that comma.
std::string IndiqueDateheure(std::string_view Donnees, int32_t& positionliste);

// FFT length of a record of n samples: 4096, 8192, 16384 or 32768.
int32_t ChoixTailleFFT(int32_t n);

// Velocity factor from the sensitivity text and the equipment number.
double CoefVitesseDepuisSensibilite(const std::string& sensibilite, int32_t numeroAppareil);

// True when the sensitivity text gives its own value (it converts, or is one
// of the usual texts), false when the default 0.0625 stands in for it.
bool SensibiliteLisible(const std::string& sensibilite);

// Acoustic factor: 71.0 for equipment 120, else 1.0.
double CoefAcoustiqueDepuisAppareil(int32_t numeroAppareil);

// The path without the extension of its file name (up to the last "." of the
// file name; the whole path when the file name has none): NomEnregistrement.
std::string NameWithoutExtension(const std::string& chemin);

// Header values of one record, as the record table lists them.
struct EnTeteEnregistrement {
  std::string DateTexte;
  std::string HeureTexte;
  int32_t NumeroEnregistrement = 0;
  int32_t NumeroAppareil = 0;
  int32_t PicAcoustique = 0, PicRadial = 0, PicVertical = 0, PicTransverse = 0;
  int32_t FreqAcoustique = 0, FreqRadiale = 0, FreqVerticale = 0, FreqTransverse = 0;
  double CoefVitesse = 0.0625;
  double CoefAcoustique = 1.0;
};

// Header reader of the record browser (samples are not read).
// Raises FileError when the file cannot be opened.
void LectureFichierSismique(const std::string& Nom_du_Fichier, EnTeteEnregistrement& enTete);
// The same from lines already open (a file, or bytes in memory).
void LectureFichierSismique(detail::LineSource& fichier, EnTeteEnregistrement& enTete);

// Preview arrays of the record browser.
struct ApercuEnregistrement {
  int32_t NombreEchantillonsApercu = 0;
  int32_t TailleApercu = 0;
  TableauSignalsismique ApercuAcoustique{};
  TableauSignalsismique ApercuRadiale{};
  TableauSignalsismique ApercuVerticale{};
  TableauSignalsismique ApercuTransverse{};
};

// Whole-file reader of the record browser. Raises FileError when the file
// cannot be opened, ConversionError when the sample count does not convert,
// and Error for a sample count outside 0 .. 32768.
void LectureTotaleFichierSismique(const std::string& Nom_du_Fichier, ApercuEnregistrement& apercu);
// The same from lines already open; their Name() stands for the file in messages.
void LectureTotaleFichierSismique(detail::LineSource& fichier, ApercuEnregistrement& apercu);

// Analysis reader: reads Etat.CheminEnregistrement into the analysis state
// (the caller runs InitialisationFichier first). Raises FileError when the file
// cannot be opened and Error for a sample count outside 0 .. 32768 (the
// channels then stay as the caller left them, NombreEchantillons is 0).
// A record of 0 samples is read but flagged SignalIncorrect: it cannot be shown.
// Returns what the load fell back on (also kept as Etat.Fallbacks, and named
// in Etat.DefautsEnTete).
const ReadFallbacks& LectureFichierSismique();
// The same from lines already open (bytes in memory for tests and fuzzing);
// CheminEnregistrement still names the record.
const ReadFallbacks& LectureFichierSismique(detail::LineSource& fichier);

}  // namespace gvx
