#include "dsp/FFT.h"

#include <cmath>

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

void Radix2Transform(int32_t N, const TCompVector& input, TCompVector& output, double angle) {
  if (!IsTwoPower(N) || N < 2) {
    SetNumericStatus(FDomain);
    return;
  }
  SetNumericStatus(FOk);
  const int32_t bits = LowestSetBit(N);
  for (int32_t i = 0; i < N; ++i) output[static_cast<size_t>(BitReversed(static_cast<uint32_t>(i), bits))] = input[static_cast<size_t>(i)];
  int32_t blockEnd = 1;
  for (int32_t blockSize = 2; blockSize <= N; blockSize <<= 1) {
    const double delta = angle / blockSize;
    const double sm = std::sin(0.5 * delta);
    const double alpha = 2.0 * sm * sm;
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

void ForwardFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  Radix2Transform(N, input, output, 6.283185307179586);
}

void InverseFFT(int32_t N, const TCompVector& input, TCompVector& output) {
  Radix2Transform(N, input, output, -6.283185307179586);
  if (GetNumericStatus() != FOk) return;
  for (int32_t i = 0; i < N; ++i) {
    output[static_cast<size_t>(i)].X /= N;
    output[static_cast<size_t>(i)].Y /= N;
  }
}

}  // namespace gvx
