/*
 * Reads a blasts table for the site-law window, and its records through the analysis reader, which
 * writes into the shared analysis state Etat. KeptRecord copies the state's header fields into a
 * heap Saved and the four channels into one static array when built, and writes both back when
 * destroyed. StudyTable therefore reads the records inside a KeptRecord's scope. ReadRecordPeaks
 * reads a record into the state, refuses it on a bad signal or fallen-back header fields, then
 * takes the peaks of the loaded record. CellsOf and ValueCell give the texts of an event's row.
 */
#include "season/TableStudy.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/Errors.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/LoadDefaults.h"
#include "records/RecordReaders.h"
#include "season/Significant.h"

namespace gvx::season {

// Every field the analysis reader writes, and the channels it fills.
struct KeptRecord::Saved {
  // One member per state field the reader writes: a field added there must be added here and
  // copied both ways in the constructor and the destructor.
  std::string chemin, nom, enTete, echantillonnage, sensibilite, defauts;
  ReadFallbacks fallbacks;
  bool acceptes = false, incorrect = false;
  int32_t enregistrement = 0, appareil = 0, frequence = 0, nombre = 0, tailleFFT = 0;
  double coefVitesse = 0, coefAcoustique = 0;
};

namespace {
// The channels set aside, reserved once for the run like the state's own.
std::array<TableauSignalsismique, 4>& KeptChannels() {
  // Allocated once and never deleted, so the array stays usable however late a KeptRecord is
  // destroyed.
  static auto* channels = new std::array<TableauSignalsismique, 4>();
  return *channels;
}
}  // namespace

KeptRecord::KeptRecord() : saved_(std::make_unique<Saved>()) {
  Saved& s = *saved_;
  s.chemin = Etat.CheminEnregistrement;
  s.nom = Etat.NomEnregistrement;
  s.enTete = Etat.LigneEnTete;
  s.echantillonnage = Etat.LigneEchantillonnage;
  s.sensibilite = Etat.Sensibilite;
  s.defauts = Etat.DefautsEnTete;
  s.fallbacks = Etat.Fallbacks;
  s.acceptes = Etat.DefautsAcceptes;
  s.incorrect = Etat.SignalIncorrect;
  s.enregistrement = Etat.NumeroEnregistrement;
  s.appareil = Etat.NumeroAppareil;
  s.frequence = Etat.FrequenceEchantillonnage;
  s.nombre = Etat.NombreEchantillons;
  s.tailleFFT = Etat.TailleFFT;
  s.coefVitesse = Etat.CoefVitesse;
  s.coefAcoustique = Etat.CoefAcoustique;
  // The channels go to the single shared array rather than into Saved, so every KeptRecord writes
  // to the same four slots.
  auto& c = KeptChannels();
  c[0] = Etat.VoieAcoustique;
  c[1] = Etat.VoieRadiale;
  c[2] = Etat.VoieVerticale;
  c[3] = Etat.VoieTransverse;
}

KeptRecord::~KeptRecord() {
  const Saved& s = *saved_;
  Etat.CheminEnregistrement = s.chemin;
  Etat.NomEnregistrement = s.nom;
  Etat.LigneEnTete = s.enTete;
  Etat.LigneEchantillonnage = s.echantillonnage;
  Etat.Sensibilite = s.sensibilite;
  Etat.DefautsEnTete = s.defauts;
  Etat.Fallbacks = s.fallbacks;
  Etat.DefautsAcceptes = s.acceptes;
  Etat.SignalIncorrect = s.incorrect;
  Etat.NumeroEnregistrement = s.enregistrement;
  Etat.NumeroAppareil = s.appareil;
  Etat.FrequenceEchantillonnage = s.frequence;
  Etat.NombreEchantillons = s.nombre;
  Etat.TailleFFT = s.tailleFFT;
  Etat.CoefVitesse = s.coefVitesse;
  Etat.CoefAcoustique = s.coefAcoustique;
  // Puts back the channels from the shared array, as the constructor left them.
  const auto& c = KeptChannels();
  Etat.VoieAcoustique = c[0];
  Etat.VoieRadiale = c[1];
  Etat.VoieVerticale = c[2];
  Etat.VoieTransverse = c[3];
}

RecordPeaks ReadRecordPeaks(const std::string& path) {
  InitialisationFichier();
  // The reader below takes no arguments: it finds the record's path in the state.
  Etat.CheminEnregistrement = path;
  LectureFichierSismique();
  // Checked before the header fields, so a record with both faults is named for its signal.
  if (Etat.SignalIncorrect) throw Error("\"" + path + "\": Incorrect Signal : unable to show the signal");
  // Header fields that fell back to defaults would scale the velocities wrongly, so the record is
  // refused.
  if (!Etat.DefautsEnTete.empty()) throw Error(FallbackRefusal(path, Etat.DefautsEnTete));
  return PeaksOfLoadedRecord();
}

TableStudy StudyTable(const std::string& path, PeakKind kind, double confidence, const Progress& progress) {
  TableStudy study;
  BlastTable table;
  try {
    // A FileError, or any other std::exception, becomes the study's error, with nothing else
    // filled.
    table = ReadBlastTable(path);
  } catch (const std::exception& e) {
    study.error = e.what();
    return study;
  }
  // A missing column makes the whole table unusable.
  if (!table.error.empty()) {
    study.error = table.error;
    return study;
  }
  {
    // The state is restored at this block's end, before the fit, and also on unwinding if a
    // callback raises.
    const KeptRecord kept;
    // A table path with no folder gives an empty parent, so the record paths are then used as
    // written.
    study.events = ResolveEvents(std::move(table), std::filesystem::path(path).parent_path().string(), kind, ReadRecordPeaks,
                                 progress);
  }
  // A stopped reading leaves both law and noFit empty.
  if (study.events.stopped) return study;
  study.law = FitEvents(study.events.events, confidence, study.noFit);
  return study;
}

std::string ValueCell(double v, int decimals) {
  // isnormal refuses 0, NaN, infinities and subnormals; a negative value such as -3 also gives
  // "-".
  return std::isnormal(v) && v > 0 ? Shown(v, decimals) : std::string("-");
}

EventCells CellsOf(const BlastEvent& e, const SiteLaw& law, PeakKind kind) {
  // None for a given law, so its bound cell shows "-".
  const auto bound = Bound(law, e.scaledDistance);
  return {e.file.empty() ? std::string(kind == PeakKind::Airblast ? "(Pa given)" : "(mm/s given)") : e.file,
          ValueCell(e.distance, 1),
          ValueCell(e.charge, 2),
          ValueCell(e.scaledDistance, 2),
          ValueCell(e.peak, 2),
          ValueCell(Predicted(law, e.scaledDistance), 2),
          bound ? ValueCell(*bound, 2) : std::string("-")};
}

}  // namespace gvx::season
