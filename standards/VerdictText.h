#pragma once
// A verdict in words, as `gvx check` prints it and the compliance chart shows it.
#include <string>

#include "standards/Verdicts.h"

namespace gvx::standards {

// "complies" or "exceeds".
const char* VerdictWord(const Verdict& v);

// The verdict's two lines, each ending in a newline: the rule, the verdict,
// the governing channel, measured and allowed values, margin, frequency and
// time in columns, then the method indented. Numbers in the user's decimal
// separator (fixed).
std::string VerdictText(const Verdict& v);

}  // namespace gvx::standards
