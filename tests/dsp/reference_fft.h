/*
 * Computes a radix-2 transform of power-of-two length N by copying input into output in
 * bit-reversed order, then running butterfly passes over blocks of doubling size, each twiddle
 * made by rotating the previous one. The wrappers differ only in the sign of the 2π angle and in
 * the inverse's division by N.
 */
#pragma once
// The straightforward radix-2 transform, kept verbatim as the reference the
// production FFT must match bit for bit. Only the names differ.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "dsp/Complex.h"
#include "dsp/FFT.h"
#include "dsp/NumericStatus.h"

namespace reference {

using gvx::Complex;
using gvx::TCompVector;

inline void Radix2Transform(int32_t N, const TCompVector& input, TCompVector& output, double angle) {
  // A refused length sets FDomain and returns before output is written; N < 2 also rejects the
  // most negative int32, which IsTwoPower accepts as a bit pattern.
  if (!gvx::IsTwoPower(N) || N < 2) {
    gvx::SetNumericStatus(gvx::FDomain);
    return;
  }
  gvx::SetNumericStatus(gvx::FOk);
  const int32_t bits = gvx::LowestSetBit(N);
  for (int32_t i = 0; i < N; ++i)
    output[static_cast<size_t>(gvx::BitReversed(static_cast<uint32_t>(i), bits))] = input[static_cast<size_t>(i)];
  int32_t blockEnd = 1;
  for (int32_t blockSize = 2; blockSize <= N; blockSize <<= 1) {
    const double delta = angle / blockSize;
    const double sm = std::sin(0.5 * delta);
    // alpha equals 1 − cos δ, so the update below multiplies w by cos δ + i sin δ, and after k
    // steps w is e^{ikδ}.
    const double alpha = 2.0 * (sm * sm);
    const double beta = std::sin(delta);
    for (int32_t i = 0; i < N; i += blockSize) {
      double wr = 1.0, wi = 0.0;
      for (int32_t j = i; j < i + blockEnd; ++j) {
        Complex& a = output[static_cast<size_t>(j)];
        Complex& b = output[static_cast<size_t>(j + blockEnd)];
        const double tr = wr * b.X - wi * b.Y;
        const double ti = wr * b.Y + wi * b.X;
        b.X = a.X - tr;
        b.Y = a.Y - ti;
        a.X = a.X + tr;
        a.Y = a.Y + ti;
        const double nwr = wr - (alpha * wr + beta * wi);
        const double nwi = wi - (alpha * wi - beta * wr);
        wr = nwr;
        wi = nwi;
      }
    }
    blockEnd = blockSize;
  }
}

inline void ForwardFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  reference::Radix2Transform(N, input, output, 6.283185307179586);
}

inline void InverseFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  reference::Radix2Transform(N, input, output, -6.283185307179586);
  if (gvx::GetNumericStatus() != gvx::FOk) return;
  for (int32_t i = 0; i < N; ++i) {
    // Dividing by N makes InverseFFT undo ForwardFFT.
    output[static_cast<size_t>(i)].X /= N;
    output[static_cast<size_t>(i)].Y /= N;
  }
}

}  // namespace reference
