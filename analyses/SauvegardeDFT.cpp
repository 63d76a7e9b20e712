#include "analyses/SauvegardeDFT.h"

#include <algorithm>

#include "analyses/OutputPaths.h"
#include "analyses/Peaks.h"
#include "analyses/WholeFile.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "dsp/Complex.h"
#include "records/AnalysisState.h"

namespace gvx {

void SauvegardeDFT() {
  const TableauTransformeeFourrier* const spectres[4] = {&Etat.DFTAcoustique, &Etat.DFTRadiale,
                                                         &Etat.DFTVerticale, &Etat.DFTTransverse};
  SauvegardeDFT(spectres);
}

void SauvegardeDFT(const TableauTransformeeFourrier* const (&spectres)[4]) {
  double pics[4];
  for (int c = 0; c < 4; ++c) {
    pics[c] = ValeurDFTMax(*spectres[c]);
    if (pics[c] == 0) pics[c] = 1;
  }

  WholeFile fichier(BaseFichiersDerives() + "FFT.csv");
  fichier.Ecrit("Frecuency ; Acoustic Channel ; Radial Channel ; Vertical Channel ; Transverse Channel\r\n");
  const double pas = Etat.PasFrequence;
  if (pas > 0) {
    const int32_t a = Round(1.0 / pas);
    // Never past the spectrum arrays, whatever the step.
    const int32_t b = std::min(Round(200.0 / pas), TailleMaxSignal - 1);
    for (int32_t i = std::max(a, 0); i <= b; ++i) {
      fichier.Ecrit(fixed(i * pas, 4, 2));
      for (int c = 0; c < 4; ++c) {
        fichier.Ecrit(';');
        fichier.Ecrit(fixed(ComplexModulus((*spectres[c])[static_cast<size_t>(i)]) / pics[c], 6, 2));
      }
      fichier.Ecrit("\r\n");
    }
  }
  fichier.Termine();
}

}  // namespace gvx
