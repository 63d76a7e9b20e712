#pragma once
#include <cstdint>

#include "dsp/Complex.h"
#include "records/ArrayTypes.h"

namespace gvx {

// The two shared work vectors of the FFT (32768 entries each once allocated).
extern TCompVector TravailEntree;
extern TCompVector TravailSortie;

// Allocates the work vectors on the first call; later calls do nothing.
void AlloueTableauxTravail();

// One-sided spectrum of signal[0..N-1] up to 500 Hz: bins 0..Round(500/pas)
// hold the forward FFT, bins up to N-1 are zero, bins from N are untouched.
// A length the FFT refuses sets status -1 and leaves spectre as it was.
void CalculSpectre(int32_t N, const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   double pas);

// signal[i] = Round(2 * Re(inverse FFT of spectre[0..N-1])[i]) for i < N.
// A length the FFT refuses sets status -1 and leaves signal as it was.
void CalculSignalInverse(int32_t N, const TableauTransformeeFourrier& spectre, TableauSignalsismique& signal);

// spectre[i] *= coefficients[i] for i < N.
void AppliqueCoefficients(int32_t N, const TableauCoefPonderation& coefficients,
                          TableauTransformeeFourrier& spectre);

}  // namespace gvx
