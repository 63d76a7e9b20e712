#pragma once
// What went wrong in a feature's work, said one way: the libraries return
// their result with its problems, and the commands and windows word them.
#include <cstdint>
#include <string>
#include <vector>

namespace gvx {

enum class ProblemKind : uint8_t {
  Note,        // said for the user, nothing left out (a table read with decimal commas)
  Unreadable,  // a file or record that cannot be read or used; its row is left out
  BadValue,    // a missing, invalid or unusable number; its row is left out
  Repeat,      // the same blast again, counted once
  Empty,       // a row of empty fields, skipped
  Refused,     // the whole request gives no result (no fit, no design, a run that cannot be made)
};

struct Problem {
  ProblemKind kind = ProblemKind::Note;
  int64_t line = 0;  // the line of the input it concerns, 0 for none
  std::string text;  // in words, without the program's name
};

using Problems = std::vector<Problem>;

// True when one of the problems refuses the whole request.
inline bool Refused(const Problems& problems) {
  for (const Problem& p : problems)
    if (p.kind == ProblemKind::Refused) return true;
  return false;
}

}  // namespace gvx
