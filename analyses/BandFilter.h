#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Number of leading bins of a spectrum from CalculSpectre that can be
// non-zero: bins 0 .. Round(500 / PasFrequence), at most TailleFFT. Applying a
// factor table to these bins only gives the same spectrum as applying it to
// all TailleFFT bins (the others are zero), and leaves the table's upper bins
// unread.
int32_t BinsUtiles();

// Band filtering of one signal: its spectrum into `spectre` (TailleFFT bins,
// PasFrequence), multiplied by `masque`, transformed back into `resultat`.
// `resultat` may be `signal` itself.
void FiltrageBande(const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   const TableauCoefPonderation& masque, TableauSignalsismique& resultat);

}  // namespace gvx
