// "Velocity Frecuency Curve": the half-period tables of the three velocity
// channels and the limit curve, recomputed at every request.
#include "analyses/CommandHelpers.h"
#include "analyses/RegulatoryCurve.h"
#include "dsp/VelocityFrequency.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx {

// Fills the three velocity-frequency tables and the limit curve, draws view 2.
CommandResult CourbeVitesseFrequenceMenuClick(TextesPanneau&) {
  // Without a record there is nothing to plot: say so, not that a factor is 0.
  if (!Etat.SignalCharge) {
    return Refused(Refusal::NoRecord);
  }
  const int32_t fs = Etat.FrequenceEchantillonnage;
  const double echelle = MmPerSecondPerCount(Etat.CoefVitesse);
  const int32_t n = Etat.NombreEchantillons;
  CalculCourbeVitesseFrequence(Etat.CourbeVFTransverse, Etat.VoieTransverse, fs, echelle, n);
  CalculCourbeVitesseFrequence(Etat.CourbeVFRadiale, Etat.VoieRadiale, fs, echelle, n);
  CalculCourbeVitesseFrequence(Etat.CourbeVFVerticale, Etat.VoieVerticale, fs, echelle, n);
  RemplitCourbeReglementaire();
  Etat.CourbeVFCalculee = true;
  Etat.TypeAffichage = VueVitesseFrequence;
  return Draw(VueVitesseFrequence);
}

}  // namespace gvx
