// The window-level commands: the load of a record, "Setting Zero",
// "Redraw Analysis" and "Initial Signal".
#include "analyses/CommandHelpers.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvx {

// Loads the record at `chemin` into the analysis state and draws the raw view.
void ChargeEnregistrement(ContexteCommande& ctx, const std::string& chemin) {
  if (chemin.empty()) return;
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
    Message(ctx, "Incorrect Signal : unable to show the signal");
    return;
  }
  Etat.PasFrequence = static_cast<double>(Etat.FrequenceEchantillonnage) / static_cast<double>(Etat.TailleFFT);
  AlloueTableauxTravail();
  Infos(ctx);
  Dessine(ctx, VueSignalBrut);
}

// "Setting Zero": offsets removed, computed analyses forgotten, raw view drawn;
// the view kind stays.
void Recalagezero1Click(ContexteCommande& ctx) {
  RecalageZero();
  EffaceCalculs();
  Infos(ctx);
  Dessine(ctx, VueSignalBrut);
}

// "Redraw Analysis": the current view again from the stored arrays (none for
// kinds 0 and 2).
void BtnRedessineClick(ContexteCommande& ctx) {
  const int32_t kind = Etat.TypeAffichage;
  if (kind == VueSignalBrut || (kind >= VueSpectres && kind <= VueSimulee)) Dessine(ctx, kind);
}

// "Initial Signal": the raw view, then view kind 1.
void BtnSignalBrutClick(ContexteCommande& ctx) {
  Dessine(ctx, VueSignalBrut);
  Etat.TypeAffichage = VueSignalBrut;
}

}  // namespace gvx
