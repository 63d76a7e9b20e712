/*
 * Band-filters a signal through its spectrum and bounds the spectrum bins that filtering touches,
 * using TailleFFT and PasFrequence from the shared state.
 */
#include "analyses/BandFilter.h"

#include <algorithm>

#include "common/Round.h"
#include "dsp/CalculDFT.h"
#include "records/AnalysisState.h"

namespace gvx {

int32_t BinsUtiles() {
  const int32_t n = std::clamp(Etat.TailleFFT, 0, TailleMaxSignal);
  // A zero, negative or NaN step gives all TailleFFT bins.
  if (!(Etat.PasFrequence > 0)) return n;
  // With PasFrequence 0.5: Round(1000) + 1 = 1001 bins, capped at TailleFFT.
  return std::clamp(Round(500.0 / Etat.PasFrequence) + 1, 0, n);
}

void FiltrageBande(const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   const TableauCoefPonderation& masque, TableauSignalsismique& resultat) {
  const int32_t n = Etat.TailleFFT;
  CalculSpectre(n, signal, spectre, Etat.PasFrequence);
  AppliqueCoefficients(BinsUtiles(), masque, spectre);
  CalculSignalInverse(n, spectre, resultat);
}

}  // namespace gvx
