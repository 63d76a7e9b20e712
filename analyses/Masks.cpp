#include "analyses/Masks.h"

#include <algorithm>

#include "analyses/FactorTables.h"
#include "common/Conversions.h"
#include "records/AnalysisState.h"

namespace gvx {

void ConstruitMasque(TableauCoefPonderation& masque, double bas, double haut) {
  RemplitTable(masque, std::clamp(Etat.TailleFFT, 0, TailleMaxSignal), Etat.PasFrequence,
               [bas, haut](double f) { return (bas <= f && f <= haut) ? 1.0 : 0.0; });
}

void FiltreSignalBrut(const TextesPanneau& panneau) {
  const int32_t bas = StrToInt(panneau.EdtFinf);
  const int32_t haut = StrToInt(panneau.EdtFsup);
  ConstruitMasque(Etat.MasqueFiltre, bas, haut);
}

void FiltreDepl() { ConstruitMasque(Etat.MasqueDeplacement, 2, 100); }

void FiltreAccel() { ConstruitMasque(Etat.MasqueAcceleration, 1, 100); }

void FiltreSignalSimule() { ConstruitMasque(Etat.MasqueSimulation, 1, 100); }

}  // namespace gvx
