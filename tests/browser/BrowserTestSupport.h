#pragma once
// Shared by the browser tests: small records in a private folder, and running
// the system's Python on a script for the read-back checks.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "records/TempRecords.h"
#include "support/RunProgram.h"

namespace gvx::test {

// A record whose header carries the given identification, peaks, frequencies
// and sensitivity, followed by `echantillons` sample lines.
inline std::vector<std::string> Enregistrement(const std::string& identification, const std::string& pics,
                                               const std::string& frequences,
                                               const std::string& sensibilite = "0.0625",
                                               const std::vector<std::string>& echantillons = {"0,0,0,0"}) {
  std::vector<std::string> l = HeaderLines(identification, "0,0,1024," + std::to_string(echantillons.size()), sensibilite);
  l[4] = pics;
  l[5] = frequences;
  l.insert(l.end(), echantillons.begin(), echantillons.end());
  return l;
}

// Debian's own interpreter, which has openpyxl (not a user-installed one).
inline const char* kPython = "/usr/bin/python3";

inline bool PythonAvec(const std::string& module) {
  return std::system((std::string(kPython) + " -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace gvx::test
