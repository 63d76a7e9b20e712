#pragma once
#include <string>

namespace gvx::cli {

// One CSV field (RFC 4180): quoted when it holds a comma, a quote or a line end.
inline std::string CsvField(const std::string& texte) {
  if (texte.find_first_of(",\"\r\n") == std::string::npos) return texte;
  std::string s = "\"";
  for (char c : texte) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + '"';
}

}  // namespace gvx::cli
