#pragma once
// In-place field cutting shared by the three record readers. Same rules as
// LectureDonnees, on views of the line, so a sample line costs no allocation.
#include <cstdint>
#include <string_view>

#include "common/Conversions.h"

namespace gvx::detail {

inline bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '/'; }

// LectureDonnees on a view: the field starting at the 1-based `pos` (its first
// character whatever it is, then up to a blank, comma or slash); `pos` moves two
// past the last character taken. Empty and `pos` unchanged past the end.
inline std::string_view CutField(std::string_view ligne, int32_t& pos) {
  // Lines longer than an int32 position can address are cut there.
  const size_t n = ligne.size() < static_cast<size_t>(INT32_MAX - 2) ? ligne.size()
                                                                     : static_cast<size_t>(INT32_MAX - 2);
  if (pos < 1 || static_cast<size_t>(pos) > n) return {};
  const size_t debut = static_cast<size_t>(pos) - 1;
  size_t i = debut + 1;
  while (i < n && !IsSeparator(ligne[i])) ++i;
  pos = static_cast<int32_t>(i + 2);
  return ligne.substr(debut, i - debut);
}

// The 1-based position of the first character that is not a blank (past the
// end when the line is all blanks).
inline int32_t AfterBlanks(std::string_view ligne) {
  size_t i = 0;
  while (i < ligne.size() && ligne[i] == ' ') ++i;
  return i < static_cast<size_t>(INT32_MAX - 2) ? static_cast<int32_t>(i + 1) : INT32_MAX - 2;
}

// Sample-line rule: four fields converted in order; an empty line or any
// field that fails gives four zeros, and false.
inline bool SampleFields(std::string_view ligne, int32_t (&v)[4]) {
  int32_t pos = 1;
  for (int k = 0; k < 4; ++k) {
    if (!TryStrToInt(CutField(ligne, pos), v[k])) {
      v[0] = v[1] = v[2] = v[3] = 0;
      return false;
    }
  }
  return true;
}

}  // namespace gvx::detail
