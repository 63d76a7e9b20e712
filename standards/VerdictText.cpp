#include "standards/VerdictText.h"

#include <cstdio>

#include "common/Fixed.h"

namespace gvx::standards {

const char* VerdictWord(const Verdict& v) { return v.complies ? "complies" : "exceeds"; }

std::string VerdictText(const Verdict& v) {
  const int d = v.unit == "dB" ? 1 : 2;
  char ligne[512];
  std::snprintf(ligne, sizeof ligne, "  %-22s %-9s %-11s %s %s of %s %s, margin %s %%, %s Hz at %s s\n",
                v.rule.c_str(), VerdictWord(v), v.channel.c_str(), fixed(v.measured, 6, d).c_str(), v.unit.c_str(),
                fixed(v.allowed, 6, d).c_str(), v.unit.c_str(), MarginText(v, 6, 1).c_str(),
                fixed(v.frequency, 5, 1).c_str(), fixed(v.time, 6, 4).c_str());
  return ligne + ("      " + v.method + "\n");
}

}  // namespace gvx::standards
