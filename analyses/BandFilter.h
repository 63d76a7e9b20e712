#pragma once
#include "records/ArrayTypes.h"

namespace gvx {

// Band filtering of one signal: its spectrum into `spectre` (TailleFFT bins,
// PasFrequence), multiplied by `masque`, transformed back into `resultat`.
// `resultat` may be `signal` itself.
void FiltrageBande(const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   const TableauCoefPonderation& masque, TableauSignalsismique& resultat);

}  // namespace gvx
