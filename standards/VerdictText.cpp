#include "standards/VerdictText.h"

#include "common/Fixed.h"

namespace gvx::standards {

const char* VerdictWord(bool complies) { return complies ? "complies" : "exceeds"; }

std::string LimitValueText(double v, const std::string& unit) { return fixed(v, 6, unit == "dB" ? 1 : 2); }

std::string VerdictHertzText(double hertz) { return fixed(hertz, 5, 1); }

std::string VerdictTimeText(double seconds) { return fixed(seconds, 6, 4); }

std::string SeasonCountText(const SeasonVerdict& v) {
  return std::to_string(v.over) + " of " + std::to_string(v.records) + " records over " +
         LimitValueText(v.value, v.unit) + " " + v.unit + ": " + fixed(v.share, 6, 1) + " %, at most " +
         fixed(v.allowedShare, 6, 1) + " %";
}

}  // namespace gvx::standards
