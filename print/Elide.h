#pragma once
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"

namespace gvx {

// `text` cut in its middle with "..." until it is at most `width` wide in the
// canvas's current font: names of records differ at their ends. A canvas
// that cannot measure leaves the text whole.
std::string ElideMiddle(Canvas& c, const std::string& text, int32_t width);

// `text` cut at its end with "..." until it is at most `width` wide.
std::string ElideEnd(Canvas& c, const std::string& text, int32_t width);

}  // namespace gvx
