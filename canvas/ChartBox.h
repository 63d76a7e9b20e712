#pragma once
// Where a feature's chart is drawn on a surface.
#include <cstdint>

namespace gvx {

// The plot area in the surface's pixels; labels go outside it (below and left).
struct ChartBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace gvx
