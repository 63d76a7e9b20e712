#pragma once
#include "records/ArrayTypes.h"

namespace gvx {

// Backward difference of a velocity channel, in velocity counts per second:
// Acc[0] = 0, Acc[k] = (Voie[k] - Voie[k-1]) * Fs for k < n, 0 from n to
// TailleFFT-1. The product is taken in 64 bits and saturated to int32.
void CalculAcceleration(const TableauSignalsismique& Voie, TableauSignalsismique& Acc);

// Accelerations for the export file, in cm/s2:
// Round(Acc[i] * CoefVitesse * 0.254 / 10) for i < n.
void ConvertitAccelerationExport(const TableauSignalsismique& Acc, TableauSignalsismique& Export);

}  // namespace gvx
