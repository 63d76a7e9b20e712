#pragma once
// A verdict in words and numbers, as `gvx check` prints it, the compliance
// chart shows it and the printed reports give it.
#include <string>

#include "standards/Season.h"
#include "standards/Verdicts.h"

namespace gvx::standards {

// "complies" or "exceeds".
const char* VerdictWord(bool complies);
const char* VerdictWord(const Verdict& v);

// The verdict's two lines, each ending in a newline: the rule, the verdict,
// the governing channel, measured and allowed values, margin, frequency and
// time in columns, then the method indented. Numbers in the user's decimal
// separator (fixed).
std::string VerdictText(const Verdict& v);

// A measured or allowed value in its unit's decimals: 1 for dB, 2 for mm/s.
std::string LimitValueText(double v, const std::string& unit);
// The frequency of the governing value, Hz.
std::string VerdictHertzText(double hertz);
// The time of the governing value, s.
std::string VerdictTimeText(double seconds);

// A season's count: "N of M records over V UNIT: S %, at most A %".
std::string SeasonCountText(const SeasonVerdict& v);

}  // namespace gvx::standards
