#pragma once
// The records given that are blasts, each counted once.
#include <string>
#include <vector>

#include "common/Problem.h"

namespace gvx::blasts {

struct BlastsGiven {
  std::vector<std::string> kept;  // in the order given
  // Each file left out, in the order given: a Repeat ("PATH: given again",
  // "PATH: the same file as EARLIER") or a derived record (Unreadable, "PATH:
  // a derived record, not a blast (...)").
  Problems problems;
};

// The records given that are blasts, each once. A file reached again (the
// same path, a symbolic or a hard link: the same device and inode) would
// count twice in a season, and a record written by the derived-record export
// carries its blast's date without being a blast: each is left out and
// named. A file that cannot be examined stays, for the reader to report.
BlastsGiven BlastsOnce(const std::vector<std::string>& paths);

}  // namespace gvx::blasts
