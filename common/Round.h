#pragma once
#include <cstdint>

namespace gvx {

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Out-of-range values saturate at the int32 limits and NaN gives 0, so no
// conversion is ever undefined; callers that must refuse such values check
// them first (see RoundFits).
int32_t Round(double x);

// Same rule on a 64-bit result (saturating).
int64_t Round64(double x);

// True when Round(x) is exact, i.e. x is finite and its rounded value fits in int32.
bool RoundFits(double x);

}  // namespace gvx
