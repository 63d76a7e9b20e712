#pragma once
#include <cstdint>

#include "dsp/Complex.h"

namespace gvx {

constexpr int32_t MaxExponent2 = 31;

// True when n is 2^k for k in 1 .. 31 (as a 32-bit pattern).
bool IsTwoPower(int32_t n);
// Index of the lowest set bit of n (its base-2 log for a power of two).
int32_t LowestSetBit(int32_t n);
// The lowest `bits` bits of index in reverse order.
int32_t BitReversed(uint32_t index, int32_t bits);

// Radix-2 decimation-in-time transform of input[0..N-1] into output[0..N-1]
// with the given angle (+2*pi forward, -2*pi inverse). No scaling. A length
// that is not a power of two >= 2, or a vector shorter than N, sets status -1
// and leaves output untouched; otherwise the status is 0. The results are bit
// for bit those of the straightforward loops (see FFTKernel.h), only faster.
void Radix2Transform(int32_t N, const TCompVector& input, TCompVector& output, double angle);

// X[k] = sum x[n] e^(+2 pi i nk/N), unscaled.
void ForwardFFT(int32_t N, const TCompVector& input, TCompVector& output);
// x[n] = (1/N) sum X[k] e^(-2 pi i nk/N); the division only when the status is 0.
void InverseFFT(int32_t N, const TCompVector& input, TCompVector& output);

}  // namespace gvx
