#include "dsp/FFT.h"

#include <cstddef>

#include "dsp/FFTKernel.h"
#include "dsp/NumericStatus.h"

namespace gvx {

bool IsTwoPower(int32_t n) {
  uint32_t b = 2;
  const uint32_t u = static_cast<uint32_t>(n);
  for (int i = 0; i < MaxExponent2; ++i) {
    if (u == b) return true;
    b *= 2;
  }
  return false;
}

int32_t LowestSetBit(int32_t n) {
  const uint32_t u = static_cast<uint32_t>(n);
  for (int32_t k = 0; k < 32; ++k)
    if (u & (1u << k)) return k;
  return 32;
}

int32_t BitReversed(uint32_t index, int32_t bits) {
  uint32_t r = 0;
  for (int32_t i = 0; i < bits; ++i) {
    r = 2 * r + (index & 1u);
    index >>= 1;
  }
  return static_cast<int32_t>(r);
}

namespace {

// Checks the length and both vectors, sets the status, then runs the engine.
void Radix2Checked(int32_t N, const TCompVector& input, TCompVector& output, double angle, bool divide) {
  // A vector shorter than N is refused like a bad length: no read or write past it.
  if (!IsTwoPower(N) || N < 2 || input.size() < static_cast<size_t>(N) || output.size() < static_cast<size_t>(N)) {
    SetNumericStatus(FDomain);
    return;
  }
  SetNumericStatus(FOk);
  fftkernel::Transform(N, LowestSetBit(N), input.data(), output.data(), angle, divide);
}

}  // namespace

void Radix2Transform(int32_t N, const TCompVector& input, TCompVector& output, double angle) {
  Radix2Checked(N, input, output, angle, false);
}

void ForwardFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  Radix2Checked(N, input, output, 6.283185307179586, false);
}

// The division by N runs only when the transform succeeded (status 0).
void InverseFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  Radix2Checked(N, input, output, -6.283185307179586, true);
}

}  // namespace gvx
