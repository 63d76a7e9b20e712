// "Séquence de tir" and "Signal Simulation".
#include "analyses/BandFilter.h"
#include "analyses/CommandHelpers.h"
#include "analyses/FiringSequence.h"
#include "analyses/Masks.h"
#include "analyses/SignalExport.h"
#include "analyses/Simulation.h"
#include "records/AnalysisState.h"

namespace gvx {

// Loads the firing sequence chosen in the open dialog (nothing when cancelled).
void Squencedetir1Click(const std::optional<std::string>& fichier) {
  if (!fichier) return;
  Etat.FichierSequence = *fichier;
  // A read that fails leaves a table half overwritten: no sequence is loaded
  // then, so the simulation cannot run silently on it.
  Etat.SequenceChargee = false;
  Etat.SimulationCalculee = false;
  LectureValeurTempsDeDepart(Etat.FichierSequence);
  Etat.SequenceChargee = true;
}

// Simulated blast once per record and sequence (1-100 Hz), exported, then view 8.
CommandResult SimulationdusignalClick(TextesPanneau&) {
  if (!Etat.SignalCharge || !Etat.SequenceChargee) {
    return Refused(Refusal::NoRecordOrSequence);
  }
  if (!Etat.SimulationCalculee) {
    FiltreSignalSimule();
    CalculSignalSimule(Etat.VoieRadiale, Etat.TempsDeDepart, Etat.VoieSimuleeRadiale);
    FiltrageBande(Etat.VoieSimuleeRadiale, Etat.DFTSimuleeRadiale, Etat.MasqueSimulation, Etat.VoieSimuleeRadiale);
    CalculSignalSimule(Etat.VoieVerticale, Etat.TempsDeDepart, Etat.VoieSimuleeVerticale);
    FiltrageBande(Etat.VoieSimuleeVerticale, Etat.DFTSimuleeVerticale, Etat.MasqueSimulation,
                  Etat.VoieSimuleeVerticale);
    CalculSignalSimule(Etat.VoieTransverse, Etat.TempsDeDepart, Etat.VoieSimuleeTransverse);
    FiltrageBande(Etat.VoieSimuleeTransverse, Etat.DFTSimuleeTransverse, Etat.MasqueSimulation,
                  Etat.VoieSimuleeTransverse);
    SauvegardeSignal("simule", Etat.VoieAcoustique, Etat.VoieSimuleeRadiale, Etat.VoieSimuleeVerticale,
                     Etat.VoieSimuleeTransverse);
    Etat.SimulationCalculee = true;  // only once the file is written
  }
  Etat.TypeAffichage = VueSimulee;
  return Draw(VueSimulee);
}

}  // namespace gvx
