#include "analyses/Simulation.h"

#include <algorithm>

#include "records/AnalysisState.h"

namespace gvx {

void CalculSignalSimule(const TableauSignalsismique& Voie, const TableauTempsdeDepart& FichierTemps,
                        TableauSignalsismique& VoieSimul) {
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  const int32_t taille = std::clamp(Etat.TailleFFT, 0, TailleMaxSignal);
  int32_t charges = 0;
  while (charges < TailleTempsDeDepart && FichierTemps[static_cast<size_t>(charges)] >= 0) ++charges;
  for (int32_t i = 0; i < n; ++i) {
    int64_t somme = 0;
    for (int32_t c = 0; c < charges; ++c) {
      const int32_t t = FichierTemps[static_cast<size_t>(c)];
      if (t <= i) somme += Voie[static_cast<size_t>(i - t)];
    }
    VoieSimul[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(somme, INT32_MIN, INT32_MAX));
  }
  for (int32_t i = n; i < taille; ++i) VoieSimul[static_cast<size_t>(i)] = 0;
}

}  // namespace gvx
