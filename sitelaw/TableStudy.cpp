/*
 * Reads a blasts table and the records it names, then takes the law given or fits one, for the
 * window and the command line alike. The record reader works through the global analysis state
 * Etat, so each read overwrites it. KeptRecord copies that state's header values into its Saved
 * and its four channels into one static array when built, and writes them back when destroyed.
 * StudyTable keeps one alive around ResolveEvents only when the window reads the records itself.
 * CellsOf and ValueCell turn an event into the seven text cells of the events' table.
 */
#include "sitelaw/TableStudy.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "analyses/Measurable.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/LoadDefaults.h"
#include "records/RecordReaders.h"
#include "sitelaw/Significant.h"

namespace gvx::sitelaw {

// Every field the analysis reader writes, and the channels it fills.
struct KeptRecord::Saved {
  std::string chemin, nom, enTete, echantillonnage, sensibilite, defauts;
  ReadFallbacks fallbacks;
  bool acceptes = false, incorrect = false;
  int32_t enregistrement = 0, appareil = 0, frequence = 0, nombre = 0, tailleFFT = 0;
  double coefVitesse = 0, coefAcoustique = 0;
};

namespace {
// The channels set aside, reserved once for the run like the state's own.
std::array<TableauSignalsismique, 4>& KeptChannels() {
  // Every KeptRecord shares this one array, so only one should be alive at a time: a destructor
  // puts back whatever the latest constructor stored.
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
  // The channels go to the shared array, not into Saved.
  auto& c = KeptChannels();
  c[0] = Etat.VoieAcoustique;
  c[1] = Etat.VoieRadiale;
  c[2] = Etat.VoieVerticale;
  c[3] = Etat.VoieTransverse;
}

// Writes back every field the constructor copied, undoing any record read in between.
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
  const auto& c = KeptChannels();
  Etat.VoieAcoustique = c[0];
  Etat.VoieRadiale = c[1];
  Etat.VoieVerticale = c[2];
  Etat.VoieTransverse = c[3];
}

RecordPeaks ReadRecordPeaks(const std::string& path, RecordReading reading, Problems& notes) {
  // The reader takes its path from Etat and leaves its results there, so the path is set after
  // initialisation and before reading.
  InitialisationFichier();
  Etat.CheminEnregistrement = path;
  LectureFichierSismique();
  // An incorrect signal is refused in every reading mode.
  if (Etat.SignalIncorrect) throw Error("\"" + path + "\": Incorrect Signal : unable to show the signal");
  if (!Etat.DefautsEnTete.empty()) {
    if (reading == RecordReading::Window) throw Error(FallbackRefusal(path, Etat.DefautsEnTete));
    if (reading == RecordReading::Strict)
      throw Error(FallbackRefusal(path, Etat.DefautsEnTete) + "; --lenient reads it so");
    Etat.DefautsAcceptes = true;
    notes.push_back({ProblemKind::Note, 0, AcceptedFallbackText(path, Etat.DefautsEnTete)});
  }
  // Infinite velocities are no reading of the record at all, lenient or not.
  if (reading != RecordReading::Window)
    if (const std::string why = NonFiniteVelocities(); !why.empty()) throw Error("Record \"" + path + "\": " + why);
  // The peaks come from the state just loaded, so this must follow the read.
  return PeaksOfLoadedRecord();
}

TableStudy StudyTable(const StudyRequest& request, const Progress& progress) {
  TableStudy study;
  BlastTable table = blasts::ReadBlastTable(request.path);
  // A refused table stops the study before any record is read: events and law stay empty.
  if (Refused(table.problems)) {
    study.table = std::move(table.problems);
    return study;
  }
  if (table.separator == ';')
    study.table.push_back({ProblemKind::Note, 0, "columns separated by ';': numbers read with a decimal comma"});
  // A false answer sets stopped and returns with no law.
  if (request.beforeRecords && !request.beforeRecords(table)) {
    study.events.stopped = true;
    return study;
  }
  // Records are found relative to the table's folder: "a/b/t.csv" gives "a/b".
  const std::string folder = std::filesystem::path(request.path).parent_path().string();
  const RecordReading reading = request.reading;
  // A caller's reader wins. Otherwise the lambda captures the reading mode by value and reads each
  // record itself.
  const RecordReader read = request.read ? request.read : [reading](const std::string& path, Problems& notes) {
    return ReadRecordPeaks(path, reading, notes);
  };
  {
    // Only the window holds a record of its own to keep.
    std::optional<KeptRecord> kept;
    // The optional is destroyed at the block's end, also when ResolveEvents throws, so the
    // window's record is put back either way.
    if (reading == RecordReading::Window && !request.read) kept.emplace();
    study.events = ResolveEvents(std::move(table), folder, request.kind, read, progress);
  }
  if (study.events.stopped) return study;
  // A given law is used as it is: nothing is fitted and fit stays empty.
  if (request.law) {
    study.law = request.law;
    return study;
  }
  // The fit may give no law, with its Refused problems saying why.
  LawFit fit = FitEvents(study.events.events, request.confidence);
  study.law = fit.law;
  study.fit = std::move(fit.problems);
  return study;
}

std::string ValueCell(double v, int decimals) {
  // isnormal rejects zero, subnormals, infinities and NaN, and the sign test rejects negatives:
  // −1, 0 and NaN all give "-".
  return std::isnormal(v) && v > 0 ? Shown(v, decimals) : std::string("-");
}

EventCells CellsOf(const BlastEvent& e, const SiteLaw& law, PeakKind kind) {
  const auto bound = Bound(law, e.scaledDistance);
  // An event with no file has a peak the table gives. Its cell names the unit, and a missing bound
  // gives "-".
  return {e.file.empty() ? std::string(kind == PeakKind::Airblast ? "(Pa given)" : "(mm/s given)") : e.file,
          ValueCell(e.distance, 1),
          ValueCell(e.charge, 2),
          ValueCell(e.scaledDistance, 2),
          ValueCell(e.peak, 2),
          ValueCell(Predicted(law, e.scaledDistance), 2),
          bound ? ValueCell(*bound, 2) : std::string("-")};
}

}  // namespace gvx::sitelaw
