#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// The peak of a channel as every view, report and preview shows it: the
// largest |v[i]| over i = 100 .. n - 101 (the first and last 100 samples never
// count; n is cut at the arrays' length); 0 when n < 201. |INT32_MIN| does not
// fit: the peak then saturates at INT32_MAX.
int32_t LargestMagnitude(const TableauSignalsismique& v, int32_t n);

}  // namespace gvx
