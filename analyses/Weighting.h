#pragma once

namespace gvx {

// Builds the regulatory weighting curves CoefPonderationSismique and
// CoefPonderationAcoustique for bins 0 .. TailleFFT-1 from PasFrequence
// (bin i lies at i * PasFrequence Hz); later entries are left as they are.
void FichiersPonderation();

// Seismic weighting factor at f Hz: 0 below 1 Hz, 5/f up to 5 Hz, 1 up to
// 30 Hz, 30/f up to 100 Hz, 0 above.
double FacteurPonderationSismique(double f);

// Acoustic weighting factor at f Hz: 10^(G/20) between 1 Hz and 200 Hz with
// the gain G of the band, 0 outside.
double FacteurPonderationAcoustique(double f);

}  // namespace gvx
