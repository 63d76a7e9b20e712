#pragma once
// Internal engine of the radix-2 transform: the same butterflies in the same
// order per element as the straightforward algorithm, scheduled for speed.
#include <cstdint>

#include "dsp/Complex.h"

namespace gvx::fftkernel {

// Which code runs the butterflies. Every path gives bit-identical results.
enum class Path : int32_t {
  Plain = 0,    // the straightforward loops, twiddles stepped per butterfly
  Vector = 1,   // split arrays, twiddle tables, vector code for the baseline CPU
  Avx2 = 2,     // the same vector code compiled for AVX2 (no FMA)
  Avx512 = 3,   // the same vector code compiled for AVX-512 (no FMA)
};

// True when the CPU can run the path.
bool PathSupported(Path path);
// The path in use: the best supported one unless a test forced another.
Path CurrentPath();
// Forces a path (tests and benchmarks); an unsupported one is ignored.
void ForcePath(Path path);
// Back to the best supported path.
void ResetPath();

// Transform of in[0..N-1] into out[0..N-1] with the given angle; N a power of
// two from 2 to 32768 and bits its base-2 log, both already checked. With
// divide, both parts of every result are divided by N afterwards.
// Not reentrant: scratch and tables are shared (one user-interface thread).
void Transform(int32_t N, int32_t bits, const Complex* in, Complex* out, double angle, bool divide);

// The straightforward algorithm on out (bit-reversed copy, then the stages).
void PlainTransform(int32_t N, int32_t bits, const Complex* in, Complex* out, double angle);

}  // namespace gvx::fftkernel
