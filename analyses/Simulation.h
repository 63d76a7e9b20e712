#pragma once
#include "records/ArrayTypes.h"

namespace gvx {

// Blast simulation of one channel: VoieSimul[i] = sum of Voie[i - t] over the
// firing times t <= i of FichierTemps (up to its first negative entry or its
// end), for i < n; 0 from n to TailleFFT-1. Sums are taken in 64 bits and
// saturated to int32.
void CalculSignalSimule(const TableauSignalsismique& Voie, const TableauTempsdeDepart& FichierTemps,
                        TableauSignalsismique& VoieSimul);

}  // namespace gvx
