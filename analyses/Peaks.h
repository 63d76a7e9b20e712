#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Largest |Voie[i]| over i = 100 .. n-101 (n = NombreEchantillons); 0 when n < 201.
int32_t ValeurMax(const TableauSignalsismique& Voie);

// Frequency of the longest half-period carrying the peak, in tenths of a hertz.
int32_t FrequenceduMax(const TableauSignalsismique& Voie);

// Largest spectrum modulus between 1 Hz and 200 Hz, rounded to a whole number.
double ValeurDFTMax(const TableauTransformeeFourrier& Voie);

}  // namespace gvx
