#pragma once
#include <cstdint>
#include <vector>

#include "records/ArrayTypes.h"  // TComplex

namespace gvx {

// What the FFT works on: real part X, imaginary part Y (same layout as TComplex).
struct Complex {
  double X = 0;
  double Y = 0;
};

// Growable array of Complex, indexed from 0.
using TCompVector = std::vector<Complex>;

// n < 0 empties the vector; otherwise its length becomes n + 1, new entries zero.
void SizeCompVector(TCompVector& v, int32_t n);

// (r * Re, r * Im).
TComplex ScaleComplex(TComplex z, double r);

// sqrt(Re^2 + Im^2) in extended precision, rounded once to double.
double ComplexModulus(TComplex z);

}  // namespace gvx
