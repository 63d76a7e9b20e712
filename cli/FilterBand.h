#pragma once
#include <cstdint>
#include <string>

#include "common/Conversions.h"

namespace gvx::cli {

// Why `--filter LOW HIGH` is refused, or empty when it is a band. The window
// takes any two whole numbers (an upper edge below the lower one filters
// everything out); from the command line such a band is a mistake, refused
// before a flat record is written under the band's name.
inline std::string BandRefusal(const std::string& bas, const std::string& haut) {
  int32_t b = 0, h = 0;
  if (!TryStrToInt(bas, b) || !TryStrToInt(haut, h))
    return "--filter needs LOW and HIGH as whole numbers of Hz, not '" + bas + "' '" + haut + "'";
  if (b < 0) return "--filter: LOW must be 0 Hz or more, not " + bas;
  if (h <= b) return "--filter: HIGH must be above LOW, not " + bas + " " + haut + " (the band would be empty)";
  return {};
}

}  // namespace gvx::cli
