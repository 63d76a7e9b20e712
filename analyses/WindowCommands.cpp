// The window-level commands: the load of a record, "Setting Zero",
// "Redraw Analysis" and "Initial Signal".
#include "analyses/CommandHelpers.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvx {

CommandResult Refused(Refusal why) {
  CommandResult r;
  r.refusal = why;
  switch (why) {
    case Refusal::None: break;
    case Refusal::NoRecord: r.message = "Sismic Signal not loaded"; break;
    case Refusal::NoRecordOrSequence: r.message = "Sismic Signal or Blasting Sequence not loaded"; break;
    case Refusal::IncorrectSignal: r.message = "Incorrect Signal : unable to show the signal"; break;
  }
  return r;
}

// Loads the record at `chemin` into the analysis state and draws the raw view.
CommandResult ChargeEnregistrement(const std::string& chemin) {
  if (chemin.empty()) return {};
  Etat.SignalCharge = true;
  EffaceCalculs();
  Etat.TypeAffichage = VueSignalBrut;
  InitialisationFichier();
  Etat.CheminEnregistrement = chemin;
  try {
    LectureFichierSismique();
  } catch (...) {
    // A half-read record must not be analysed: the reset stays, but no
    // command may derive anything from it.
    Etat.SignalCharge = false;
    throw;
  }
  if (Etat.SignalIncorrect) {
    Etat.SignalCharge = false;
    return Refused(Refusal::IncorrectSignal);
  }
  Etat.PasFrequence = static_cast<double>(Etat.FrequenceEchantillonnage) / static_cast<double>(Etat.TailleFFT);
  AlloueTableauxTravail();
  return Draw(VueSignalBrut, true);
}

// "Setting Zero": offsets removed, computed analyses forgotten, raw view drawn;
// the view kind stays.
CommandResult Recalagezero1Click(TextesPanneau&) {
  RecalageZero();
  EffaceCalculs();
  return Draw(VueSignalBrut, true);
}

// "Redraw Analysis": the current view again from the stored arrays; the
// caller draws it only when the kind is redrawn and its arrays are current.
CommandResult BtnRedessineClick(TextesPanneau&) {
  CommandResult r = Draw(Etat.TypeAffichage);
  r.redraw = true;
  return r;
}

// "Initial Signal": the raw view, then view kind 1.
CommandResult BtnSignalBrutClick(TextesPanneau&) {
  Etat.TypeAffichage = VueSignalBrut;
  return Draw(VueSignalBrut);
}

}  // namespace gvx
