#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Largest |Voie[i]| over i = 100 .. n-101 (n = NombreEchantillons); 0 when n < 201.
int32_t ValeurMax(const TableauSignalsismique& Voie);

// Frequency of the longest half-period carrying the peak, in tenths of a hertz.
int32_t FrequenceduMax(const TableauSignalsismique& Voie);

// The same frequency in hertz: the one conversion of FrequenceduMax's tenths.
double PeakFrequencyHz(const TableauSignalsismique& Voie);

// Index of the first sample of 100 .. n-101 holding |Voie[i]| = ValeurMax(Voie);
// -1 when n < 201.
int32_t IndiceDuMax(const TableauSignalsismique& Voie);

// The peak vector sum over the same samples as ValeurMax: the largest
// R² + T² + V² (counts², exact) and the first index holding it (-1 when n < 201).
struct SommeVectorielle {
  uint64_t carre = 0;
  int32_t indice = -1;
};
SommeVectorielle SommeVectorielleMax(const TableauSignalsismique& R, const TableauSignalsismique& T,
                                     const TableauSignalsismique& V);

// Largest spectrum modulus between 1 Hz and 200 Hz, rounded to a whole number.
double ValeurDFTMax(const TableauTransformeeFourrier& Voie);

}  // namespace gvx
