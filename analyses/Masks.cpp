/*
 * Builds rectangular band masks over TailleFFT bins at PasFrequence: one from the panel's filter
 * band, and fixed ones for displacement, acceleration and simulation.
 */
#include "analyses/Masks.h"

#include <algorithm>
#include <string>

#include "analyses/FactorTables.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"

namespace gvx {

void ConstruitMasque(TableauCoefPonderation& masque, double bas, double haut) {
  // With PasFrequence 0.5 and band 2-100 Hz, bins 4 to 200 get 1.0 and every other bin gets 0.0.
  RemplitTable(masque, std::clamp(Etat.TailleFFT, 0, TailleMaxSignal), Etat.PasFrequence,
               [bas, haut](double f) { return (bas <= f && f <= haut) ? 1.0 : 0.0; });
}

void FiltreSignalBrut(const TextesPanneau& panneau) {
  // The message names the box, as the time boxes' do.
  const auto borne = [](const std::string& texte, const char* boite) {
    try {
      return StrToInt(texte);
    } catch (const ConversionError& e) {
      // Rethrowing as ConversionError with the box's name keeps the type that callers catch.
      throw ConversionError(std::string(boite) + ": " + e.what());
    }
  };
  const int32_t bas = borne(panneau.EdtFinf, "Filter band start");
  const int32_t haut = borne(panneau.EdtFsup, "Filter band end");
  ConstruitMasque(Etat.MasqueFiltre, bas, haut);
}

void FiltreDepl() { ConstruitMasque(Etat.MasqueDeplacement, 2, 100); }

void FiltreAccel() { ConstruitMasque(Etat.MasqueAcceleration, 1, 100); }

void FiltreSignalSimule() { ConstruitMasque(Etat.MasqueSimulation, 1, 100); }

}  // namespace gvx
