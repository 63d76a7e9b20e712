#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "common/Round.h"

namespace gvx {

// The scale of one report page: printer dots per centimetre along x and y
// (dots per inch / 2.54), made for each page from its resolution and handed
// to everything that places a centimetre on it.
struct PageScale {
  double FacteurX = 0;
  double FacteurY = 0;

  // A horizontal position or length in centimetres as dots: Round(cm * FacteurX).
  int32_t X(double cm) const { return Round(cm * FacteurX); }
  // A vertical position or length in centimetres as dots: Round(cm * FacteurY).
  int32_t Y(double cm) const { return Round(cm * FacteurY); }

  // The scale of a page at its device's resolution.
  static PageScale Of(const Canvas& page) { return {page.DpiX() / 2.54, page.DpiY() / 2.54}; }
};

}  // namespace gvx
