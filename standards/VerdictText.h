#pragma once
// The words and numbers of a verdict as `gvx check` writes them, shared by
// its lines and the printed reports so that both say the same.
#include <string>

#include "standards/Season.h"
#include "standards/Verdicts.h"

namespace gvx::standards {

// "complies" or "exceeds".
const char* VerdictWord(bool complies);
inline const char* VerdictWord(const Verdict& v) { return VerdictWord(v.complies); }

// A measured or allowed value in its unit's decimals: 1 for dB, 2 for mm/s.
std::string LimitValueText(double v, const std::string& unit);
// The frequency of the governing value, Hz.
std::string VerdictHertzText(double hertz);
// The time of the governing value, s.
std::string VerdictTimeText(double seconds);

// A season's count: "N of M records over V UNIT: S %, at most A %".
std::string SeasonCountText(const SeasonVerdict& v);

}  // namespace gvx::standards
