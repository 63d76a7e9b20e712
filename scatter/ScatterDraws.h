#pragma once
// The random draws of the trials: one stream per trial, so that how the
// trials are shared between workers cannot change a single draw.
#include <cstdint>
#include <random>

namespace gvx::scatter {

// The seed of trial `trial`: output number trial + 1 of SplitMix64 started at `seed`.
uint64_t TrialSeed(uint64_t seed, uint64_t trial);

// Standard normal draws of one trial: std::mt19937_64 (whose output the C++
// standard fixes) turned into normals by the Box-Muller transform written
// here, since std::normal_distribution differs between standard libraries.
// Each pair of uniforms gives two draws, the cosine one first.
class TrialDraws {
 public:
  TrialDraws(uint64_t seed, uint64_t trial) : gen_(TrialSeed(seed, trial)) {}
  double Normal();

 private:
  std::mt19937_64 gen_;
  bool spare_ = false;
  double kept_ = 0;
};

}  // namespace gvx::scatter
