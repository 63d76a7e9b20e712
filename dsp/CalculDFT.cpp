#include "dsp/CalculDFT.h"

#include <cstddef>

#include "common/Round.h"
#include "dsp/FFT.h"
#include "dsp/NumericStatus.h"

namespace gvx {
using std::size_t;

TCompVector TravailEntree;
TCompVector TravailSortie;

// Allocates the two FFT work vectors once, at full size.
void AlloueTableauxTravail() {
  if (!TravailEntree.empty()) return;
  SizeCompVector(TravailEntree, TailleMaxSignal - 1);
  SizeCompVector(TravailSortie, TailleMaxSignal - 1);
}

// One-sided spectrum of signal[0..N-1], bins above 500 Hz zeroed.
void CalculSpectre(int32_t N, const TableauSignalsismique& signal, TableauTransformeeFourrier& spectre,
                   double pas) {
  AlloueTableauxTravail();
  if (N < 0 || N > TailleMaxSignal) {
    SetNumericStatus(FDomain);
    return;
  }
  for (int32_t i = 0; i < N; ++i)
    TravailEntree[static_cast<size_t>(i)] = Complex{static_cast<double>(signal[static_cast<size_t>(i)]), 0.0};
  ForwardFFT(N, TravailEntree, TravailSortie);
  // A refused length (status -1) leaves the spectrum as it was rather than
  // filling it from stale scratch.
  if (GetNumericStatus() != FOk) return;
  int32_t m = Round(500.0 / pas);
  if (m > N - 1) m = N - 1;  // a bin index past the transform would read garbage
  if (m < -1) m = -1;
  for (int32_t j = 0; j <= m; ++j)
    spectre[static_cast<size_t>(j)] = TComplex{TravailSortie[static_cast<size_t>(j)].X, TravailSortie[static_cast<size_t>(j)].Y};
  for (int32_t j = m + 1; j < N; ++j) spectre[static_cast<size_t>(j)] = TComplex{0.0, 0.0};
}

// Samples rebuilt from a one-sided spectrum: twice the real part of the inverse.
void CalculSignalInverse(int32_t N, const TableauTransformeeFourrier& spectre, TableauSignalsismique& signal) {
  AlloueTableauxTravail();
  if (N < 0 || N > TailleMaxSignal) {
    SetNumericStatus(FDomain);
    return;
  }
  for (int32_t i = 0; i < N; ++i)
    TravailEntree[static_cast<size_t>(i)] = Complex{spectre[static_cast<size_t>(i)].Re, spectre[static_cast<size_t>(i)].Im};
  InverseFFT(N, TravailEntree, TravailSortie);
  if (GetNumericStatus() != FOk) return;  // refused length: signal left as it was
  for (int32_t i = 0; i < N; ++i) signal[static_cast<size_t>(i)] = Round(2.0 * TravailSortie[static_cast<size_t>(i)].X);
}

// Multiplies spectrum bin i by coefficient i for i < N.
void AppliqueCoefficients(int32_t N, const TableauCoefPonderation& coefficients,
                          TableauTransformeeFourrier& spectre) {
  if (N > TailleMaxSignal) N = TailleMaxSignal;
  for (int32_t i = 0; i < N; ++i)
    spectre[static_cast<size_t>(i)] = ScaleComplex(spectre[static_cast<size_t>(i)], coefficients[static_cast<size_t>(i)]);
}

}  // namespace gvx
