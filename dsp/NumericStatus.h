#pragma once
#include <cstdint>

namespace gvx {

// Process-wide status of the numeric library: 0 no error, -1 bad argument or
// domain error, -2 singularity. Keeps the last stored value.
constexpr int32_t FOk = 0;
constexpr int32_t FDomain = -1;
constexpr int32_t FSing = -2;

void SetNumericStatus(int32_t code);
int32_t GetNumericStatus();

// Stores code and returns value unchanged.
double ReturnWithStatus(int32_t code, double value);

// Base-2 logarithm; exact for powers of two. x < 0: status -1, x = 0: status -2,
// both returning -1.797693134862315E308.
double LogBase2(double x);

}  // namespace gvx
