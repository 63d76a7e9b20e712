#include "dsp/FFTKernel.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx::fftkernel {

namespace {

constexpr int32_t kMaxN = TailleMaxSignal;  // largest length served by the vector paths
constexpr int32_t kMaxBits = 15;

// Twiddles of every stage for one angle: entry h + m holds the m-th twiddle of
// the stage with half-block size h, stepped by the very recurrence of the
// straightforward algorithm. The sequence restarts at (1, 0) in every block,
// so one run per stage serves all blocks.
struct TwiddleTable {
  alignas(64) double re[kMaxN];
  alignas(64) double im[kMaxN];
  uint64_t angleBits = 0;
  int32_t upTo = 0;  // largest h filled, 0 when empty
};

// Forward, inverse, and one slot for any other angle.
TwiddleTable g_tables[3];
// Split working arrays of the vector paths.
alignas(64) double g_re[kMaxN];
alignas(64) double g_im[kMaxN];
// Indices 0 .. kMaxN/4 - 1 reversed over 13 bits.
uint16_t g_rev[kMaxN / 4];
bool g_revReady = false;

void FillStage(TwiddleTable& t, double angle, int32_t h) {
  const int32_t blockSize = 2 * h;
  const double delta = angle / blockSize;
  const double sm = std::sin(0.5 * delta);
  const double alpha = 2.0 * (sm * sm);
  const double beta = std::sin(delta);
  double wr = 1.0, wi = 0.0;
  for (int32_t m = 0; m < h; ++m) {
    t.re[h + m] = wr;
    t.im[h + m] = wi;
    const double nwr = wr - (alpha * wr + beta * wi);
    const double nwi = wi - (alpha * wi - beta * wr);
    wr = nwr;
    wi = nwi;
  }
}

// The table of angle, filled at least up to half-block size maxH.
const TwiddleTable& TableFor(double angle, int32_t maxH) {
  const uint64_t bits = std::bit_cast<uint64_t>(angle);
  TwiddleTable* t = &g_tables[2];
  if (bits == std::bit_cast<uint64_t>(6.283185307179586))
    t = &g_tables[0];
  else if (bits == std::bit_cast<uint64_t>(-6.283185307179586))
    t = &g_tables[1];
  if (t->angleBits != bits) {
    t->angleBits = bits;
    t->upTo = 0;
  }
  for (int32_t h = t->upTo == 0 ? 1 : 2 * t->upTo; h <= maxH; h *= 2) {
    FillStage(*t, angle, h);
    t->upTo = h;
  }
  return *t;
}

const uint16_t* ReversedIndices() {
  if (!g_revReady) {
    for (uint32_t r = 0; r < kMaxN / 4; ++r) {
      uint32_t v = 0, x = r;
      for (int32_t b = 0; b < kMaxBits - 2; ++b) {
        v = 2 * v + (x & 1u);
        x >>= 1;
      }
      g_rev[r] = static_cast<uint16_t>(v);
    }
    g_revReady = true;
  }
  return g_rev;
}

}  // namespace

// The vector code, once per instruction set.
namespace vec_base {
#include "dsp/FFTVec128x2.inc"
#include "dsp/FFTKernelBody.inc"
}  // namespace vec_base

#pragma GCC push_options
#pragma GCC target("avx2")
namespace vec_avx2 {
#include "dsp/FFTVec256.inc"
#include "dsp/FFTKernelBody.inc"
}  // namespace vec_avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl")
namespace vec_avx512 {
#include "dsp/FFTVec256.inc"
#include "dsp/FFTKernelBody.inc"
}  // namespace vec_avx512
#pragma GCC pop_options

namespace {

Path BestPath() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) return Path::Avx512;
  if (__builtin_cpu_supports("avx2")) return Path::Avx2;
  return Path::Vector;
}

Path& ChosenPath() {
  static Path path = BestPath();
  return path;
}

}  // namespace

bool PathSupported(Path path) {
  __builtin_cpu_init();
  switch (path) {
    case Path::Plain:
    case Path::Vector:
      return true;
    case Path::Avx2:
      return __builtin_cpu_supports("avx2");
    case Path::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  }
  return false;
}

Path CurrentPath() { return ChosenPath(); }

void ForcePath(Path path) {
  if (PathSupported(path)) ChosenPath() = path;
}

void ResetPath() { ChosenPath() = BestPath(); }

void PlainTransform(int32_t N, int32_t bits, const Complex* input, Complex* output, double angle) {
  for (int32_t i = 0; i < N; ++i) {
    uint32_t r = 0, x = static_cast<uint32_t>(i);
    for (int32_t b = 0; b < bits; ++b) {
      r = 2 * r + (x & 1u);
      x >>= 1;
    }
    output[r] = input[i];
  }
  int32_t blockEnd = 1;
  for (int32_t blockSize = 2; blockSize <= N; blockSize <<= 1) {
    const double delta = angle / blockSize;
    const double sm = std::sin(0.5 * delta);
    const double alpha = 2.0 * (sm * sm);
    const double beta = std::sin(delta);
    for (int32_t i = 0; i < N; i += blockSize) {
      double wr = 1.0, wi = 0.0;
      for (int32_t j = i; j < i + blockEnd; ++j) {
        Complex& a = output[j];
        Complex& b = output[j + blockEnd];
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

void Transform(int32_t N, int32_t bits, const Complex* in, Complex* out, double angle, bool divide) {
  const Path path = ChosenPath();
  if (path == Path::Plain || N < 16 || N > kMaxN) {
    PlainTransform(N, bits, in, out, angle);
    if (divide)
      for (int32_t i = 0; i < N; ++i) {
        out[i].X /= N;
        out[i].Y /= N;
      }
    return;
  }
  const TwiddleTable& t = TableFor(angle, N / 2);
  const uint16_t* rev = ReversedIndices();
  switch (path) {
    case Path::Avx512:
      vec_avx512::Run(N, bits, in, out, g_re, g_im, t.re, t.im, rev, divide);
      break;
    case Path::Avx2:
      vec_avx2::Run(N, bits, in, out, g_re, g_im, t.re, t.im, rev, divide);
      break;
    default:
      vec_base::Run(N, bits, in, out, g_re, g_im, t.re, t.im, rev, divide);
      break;
  }
}

}  // namespace gvx::fftkernel
