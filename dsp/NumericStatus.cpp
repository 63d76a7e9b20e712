#include "dsp/NumericStatus.h"

#include <cmath>
#include <limits>

namespace gvx {

namespace {
int32_t g_status = FOk;
// Bit pattern FFEFFFFFFFFFFFFB: the library's "minus infinity" fallback.
constexpr double kNegativeFallback = -1.797693134862315E308;
}  // namespace

void SetNumericStatus(int32_t code) { g_status = code; }
int32_t GetNumericStatus() { return g_status; }

double ReturnWithStatus(int32_t code, double value) {
  SetNumericStatus(code);
  return value;
}

static_assert(std::numeric_limits<long double>::digits >= 64, "LogBase2 needs extended precision");

// ln(x) * log2(e), rounded once to double: exact for every power of two.
double LogBase2(double x) {
  SetNumericStatus(FOk);
  if (x < 0) return ReturnWithStatus(FDomain, kNegativeFallback);
  if (x == 0) return ReturnWithStatus(FSing, kNegativeFallback);
  // ln(x) * log2(e) in extended precision, rounded once.
  const long double log2e = 1.442695040888963407359924681001892137L;
  return static_cast<double>(std::log(static_cast<long double>(x)) * log2e);
}

}  // namespace gvx
