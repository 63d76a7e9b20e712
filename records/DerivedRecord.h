#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace gvx {

// A record written by the derived-record export (weighting, filtering,
// displacement, acceleration, simulation) rather than by the seismograph: it
// carries the blast's date but is not a blast of its own, and its motion
// channels may not hold velocities.
struct DerivedRecord {
  std::string kind;    // "weighted", "filtered", "displacement", "acceleration", "simulated", or "derived"
  std::string reason;  // what in the record tells it, for a message
};

// Tells an exported record from its header lines as the export writes them:
// line 2 is "","PATH","" where the file name of PATH ends with the export's
// label before ".gvx" ("pondere", "filtre...Hz", "deplacement",
// "acceleration", "simule"); or line 3's equipment number is 106 with the
// "0" that the export appends for a record of accelerations. The lines come
// without their ends. Nothing for a recording.
std::optional<DerivedRecord> DerivedRecordOf(std::string_view line2, std::string_view line3);

// The same from the first lines of a file (a few KiB read at most); nothing
// when the file is not a regular file or cannot be read, which the readers
// report themselves.
std::optional<DerivedRecord> DerivedRecordOfFile(const std::string& chemin);

}  // namespace gvx
