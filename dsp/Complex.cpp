#include "dsp/Complex.h"

#include <cmath>
#include <limits>

namespace gvx {

void SizeCompVector(TCompVector& v, int32_t n) {
  if (n < 0) {
    v.clear();
    v.shrink_to_fit();
    return;
  }
  v.resize(static_cast<size_t>(n) + 1);
}

TComplex ScaleComplex(TComplex z, double r) { return TComplex{r * z.Re, r * z.Im}; }

// The squares, their sum and the root in the 80-bit extended type, rounded once.
static_assert(std::numeric_limits<long double>::digits >= 64, "ComplexModulus needs extended precision");
double ComplexModulus(TComplex z) {
  const long double re = z.Re, im = z.Im;
  return static_cast<double>(std::sqrt(re * re + im * im));
}

}  // namespace gvx
