#pragma once
#include <unistd.h>

#include <string>
#include <string_view>

#include "cli/Terminal.h"

namespace gvx::cli {

// Whether standard output was a terminal when gvx started. Taken once, before
// any worker process exists: a worker writes into a pipe to the parent, yet
// its CSV reaches the same place as the parent's.
inline const bool kCsvOnTerminal = ::isatty(STDOUT_FILENO) != 0;

// True when the text is a number as gvx writes one (an optional minus,
// digits, a decimal point or comma and digits, an exponent): a spreadsheet
// reads it as that number and nothing else.
inline bool CsvNumber(std::string_view s) {
  size_t i = 0;
  auto chiffres = [&] {
    const size_t debut = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > debut;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (!chiffres()) return false;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    ++i;
    if (!chiffres()) return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (!chiffres()) return false;
  }
  return i == s.size();
}

// One CSV field (RFC 4180) of a text taken from files, file names or
// messages. A text a spreadsheet would take for a formula (its first
// character =, +, -, @, a tab or a carriage return, and not a plain number)
// gets a leading apostrophe inside quotes, so that it shows as the text it
// is. For a terminal, control characters are shown as \xNN; into a file or a
// pipe they are kept, but a NUL (which many readers take for the end of the
// text) and bytes that are not UTF-8 become U+FFFD. Quoted when it holds a
// comma, a quote or a control character, quotes doubled.
inline std::string CsvField(std::string_view texte, bool terminal = kCsvOnTerminal) {
  std::string t;
  if (terminal) {
    t = Printable(texte);
  } else {
    for (char c : ValidUtf8(texte)) {
      if (c == '\0')
        t += "\xEF\xBF\xBD";
      else
        t += c;
    }
  }
  const bool formule = !t.empty() && std::string_view("=+-@\t\r").find(t[0]) != std::string_view::npos &&
                       !CsvNumber(t);
  bool guillemets = formule;
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ',' || c == '"') guillemets = true;
  }
  if (!guillemets) return t;
  std::string s = formule ? "\"'" : "\"";
  for (char c : t) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + '"';
}

}  // namespace gvx::cli
