/*
 * Gives each trial its own seed and its own normal draws. TrialSeed mixes the run's seed with the
 * trial's index. TrialDraws::Normal turns two 53-bit uniforms into a pair of normals, returning
 * the cosine one and keeping the sine one for the next call.
 */
#include "scatter/ScatterDraws.h"

#include <cmath>
#include <numbers>

namespace gvx::scatter {

uint64_t TrialSeed(uint64_t seed, uint64_t trial) {
  uint64_t z = seed + (trial + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double TrialDraws::Normal() {
  if (spare_) {
    spare_ = false;
    return kept_;
  }
  // 53-bit uniforms: u1 in (0, 1] so that its logarithm is finite, u2 in [0, 1).
  constexpr double kStep = 1.0 / 9007199254740992.0;  // 2^-53
  const double u1 = static_cast<double>((gen_() >> 11) + 1) * kStep;
  const double u2 = static_cast<double>(gen_() >> 11) * kStep;
  const double r = std::sqrt(-2 * std::log(u1));
  const double angle = 2 * std::numbers::pi * u2;
  kept_ = r * std::sin(angle);
  spare_ = true;
  return r * std::cos(angle);
}

}  // namespace gvx::scatter
