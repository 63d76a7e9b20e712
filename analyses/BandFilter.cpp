#include "analyses/BandFilter.h"

#include "dsp/SpectrumService.h"
#include "records/AnalysisState.h"

namespace gvx {

void FiltrageBande(const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   const TableauCoefPonderation& masque, TableauSignalsismique& resultat) {
  const int32_t n = Etat.TailleFFT;
  CalculSpectre(n, signal, spectre, Etat.PasFrequence);
  AppliqueCoefficients(n, masque, spectre);
  CalculSignalInverse(n, spectre, resultat);
}

}  // namespace gvx
