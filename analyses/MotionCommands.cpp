// "Displacement" and "Acceleration" of the three velocity channels.
#include "analyses/Acceleration.h"
#include "analyses/BandFilter.h"
#include "analyses/CommandHelpers.h"
#include "analyses/Displacement.h"
#include "analyses/Masks.h"
#include "analyses/SignalExport.h"
#include "records/AnalysisState.h"

namespace gvx {

void CalculeDeplacements() {
  // The mask is rebuilt on every call, so it matches the current TailleFFT and PasFrequence.
  FiltreDepl();
  CalculDeplacement(Etat.VoieRadiale, Etat.DeplacementRadial);
  // The filtered result overwrites its own input, which FiltrageBande allows; each channel has its
  // own spectrum array.
  FiltrageBande(Etat.DeplacementRadial, Etat.DFTDeplacementRadial, Etat.MasqueDeplacement, Etat.DeplacementRadial);
  CalculDeplacement(Etat.VoieTransverse, Etat.DeplacementTransverse);
  FiltrageBande(Etat.DeplacementTransverse, Etat.DFTDeplacementTransverse, Etat.MasqueDeplacement,
                Etat.DeplacementTransverse);
  CalculDeplacement(Etat.VoieVerticale, Etat.DeplacementVertical);
  FiltrageBande(Etat.DeplacementVertical, Etat.DFTDeplacementVertical, Etat.MasqueDeplacement,
                Etat.DeplacementVertical);
}

void CalculeAccelerations() {
  FiltreAccel();
  // The order here (radial, vertical, transverse) differs from CalculeDeplacements. Each channel
  // writes only its own arrays, so the order changes no result.
  CalculAcceleration(Etat.VoieRadiale, Etat.AccelerationRadiale);
  FiltrageBande(Etat.AccelerationRadiale, Etat.DFTAccelerationRadiale, Etat.MasqueAcceleration,
                Etat.AccelerationRadiale);
  CalculAcceleration(Etat.VoieVerticale, Etat.AccelerationVerticale);
  FiltrageBande(Etat.AccelerationVerticale, Etat.DFTAccelerationVerticale, Etat.MasqueAcceleration,
                Etat.AccelerationVerticale);
  CalculAcceleration(Etat.VoieTransverse, Etat.AccelerationTransverse);
  FiltrageBande(Etat.AccelerationTransverse, Etat.DFTAccelerationTransverse, Etat.MasqueAcceleration,
                Etat.AccelerationTransverse);
}

// Displacements once per record (2-100 Hz), exported, then view 7.
CommandResult DeplacementClick(TextesPanneau&) {
  // Without a loaded record nothing is computed or drawn; the caller shows the refusal text.
  if (!Etat.SignalCharge) {
    return Refused(Refusal::NoRecord);
  }
  if (!Etat.DeplacementCalcule) {
    CalculeDeplacements();
    // The export's first channel is the raw acoustic signal, not a displacement; the other three
    // follow in radial, vertical, transverse order.
    SauvegardeSignal("deplacement", Etat.VoieAcoustique, Etat.DeplacementRadial, Etat.DeplacementVertical,
                     Etat.DeplacementTransverse);
    // If computing or exporting throws, the flag stays clear, so the next click computes and
    // writes everything again.
    Etat.DeplacementCalcule = true;  // only once the file is written
  }
  // The view is set even when the results were already held from an earlier click.
  Etat.TypeAffichage = VueDeplacement;
  return Draw(VueDeplacement);
}

// Accelerations once per record (1-100 Hz), exported in cm/s2, then view 6.
CommandResult AccelerationClick(TextesPanneau&) {
  if (!Etat.SignalCharge) {
    return Refused(Refusal::NoRecord);
  }
  if (!Etat.AccelerationCalculee) {
    CalculeAccelerations();
    // The filtered accelerations stay in counts per second; only the separate export arrays carry
    // cm/s2.
    ConvertitAccelerationExport(Etat.AccelerationRadiale, Etat.AccelerationExportRadiale);
    ConvertitAccelerationExport(Etat.AccelerationVerticale, Etat.AccelerationExportVerticale);
    ConvertitAccelerationExport(Etat.AccelerationTransverse, Etat.AccelerationExportTransverse);
    SauvegardeSignal("acceleration", Etat.VoieAcoustique, Etat.AccelerationExportRadiale,
                     Etat.AccelerationExportVerticale, Etat.AccelerationExportTransverse);
    Etat.AccelerationCalculee = true;  // only once the file is written
  }
  Etat.TypeAffichage = VueAcceleration;
  return Draw(VueAcceleration);
}

}  // namespace gvx
