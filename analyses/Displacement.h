#pragma once
#include "records/ArrayTypes.h"

namespace gvx {

// Trapezoidal integral of a velocity channel with its linear drift removed,
// in velocity counts x milliseconds: Depl[i] = Round(1000 * (D[i] - i*D[n-1]/n))
// for i < n (n = NombreEchantillons), 0 from n to TailleFFT-1. Values beyond
// the int32 range saturate.
void CalculDeplacement(const TableauSignalsismique& Voie, TableauSignalsismique& Depl);

}  // namespace gvx
