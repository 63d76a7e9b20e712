/*
 * Formats verdicts and season counts as fixed-width text. VerdictText lays out one columned line
 * through snprintf, filling its number columns from LimitValueText, MarginText, VerdictHertzText
 * and VerdictTimeText, then adds the method as an indented second line.
 */
#include "standards/VerdictText.h"

#include <cstdio>

#include "common/Fixed.h"

namespace gvx::standards {

const char* VerdictWord(bool complies) { return complies ? "complies" : "exceeds"; }

const char* VerdictWord(const Verdict& v) { return VerdictWord(v.complies); }

std::string VerdictText(const Verdict& v) {
  char ligne[512];
  std::snprintf(ligne, sizeof ligne, "  %-22s %-9s %-11s %s %s of %s %s, margin %s %%, %s Hz at %s s\n",
                v.rule.c_str(), VerdictWord(v), v.channel.c_str(), LimitValueText(v.measured, v.unit).c_str(),
                v.unit.c_str(), LimitValueText(v.allowed, v.unit).c_str(), v.unit.c_str(),
                MarginText(v, 6, 1).c_str(), VerdictHertzText(v.frequency).c_str(), VerdictTimeText(v.time).c_str());
  // Only the column line passes through the 512-byte buffer; the method is joined as a
  // std::string, so the buffer does not bound its length.
  return ligne + ("      " + v.method + "\n");
}

// Only the exact unit dB gets one decimal; every other unit gets two.
std::string LimitValueText(double v, const std::string& unit) { return fixed(v, 6, unit == "dB" ? 1 : 2); }

std::string VerdictHertzText(double hertz) { return fixed(hertz, 5, 1); }

std::string VerdictTimeText(double seconds) { return fixed(seconds, 6, 4); }

std::string SeasonCountText(const SeasonVerdict& v) {
  return std::to_string(v.over) + " of " + std::to_string(v.records) + " records over " +
         LimitValueText(v.value, v.unit) + " " + v.unit + ": " + fixed(v.share, 6, 1) + " %, at most " +
         fixed(v.allowedShare, 6, 1) + " %";
}

}  // namespace gvx::standards
