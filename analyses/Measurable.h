#pragma once
// Whether the loaded record holds velocities a verdict, a law or a simulation
// can be built on.
#include <cstdint>
#include <string>

namespace gvx {

// True when every sample the peaks examine (100 to n-101) is 0 on the radial,
// transverse and vertical channels: the record holds no motion to judge.
bool NoMotionRecorded();

// The words for a motion channel of 0 only, as the site law and the verdicts say it.
inline constexpr const char* kNoMotionRecorded = "no motion recorded (peak 0)";

// Empty when `holes` times the largest vector sum the motion channels can
// give (every sample, in mm/s) is a finite number; otherwise why not, naming
// the velocity factor and the sensitivity it comes from. A sensitivity near
// the largest double makes every velocity infinite (and 0 times it NaN).
std::string NonFiniteVelocities(int64_t holes = 1);
// The same for motion channels whose largest magnitude is `largest` counts,
// at velocity factor `coefVitesse` read from `sensitivity` (line 7).
std::string NonFiniteVelocities(int64_t holes, double largest, double coefVitesse, const std::string& sensitivity);

}  // namespace gvx
