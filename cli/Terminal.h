#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace gvx::cli {

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4) with its code
// point, or 0 when the bytes there are not UTF-8.
inline size_t Utf8Sequence(std::string_view s, size_t i, unsigned& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t n = 0;
  unsigned min = 0;
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// True when the text is valid UTF-8.
inline bool IsUtf8(std::string_view s) {
  unsigned cp = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Sequence(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The text as valid UTF-8: each byte that is not part of a UTF-8 character
// becomes U+FFFD, as in the workbook; everything else, control characters
// included, is kept.
inline std::string ValidUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned cp = 0;
    const size_t n = Utf8Sequence(s, i, cp);
    if (n == 0) {
      r += "\xEF\xBF\xBD";
      ++i;
    } else {
      r.append(s.substr(i, n));
      i += n;
    }
  }
  return r;
}

// Text taken from files or file names, made harmless for a terminal: valid
// UTF-8 is kept, control characters (C0, DEL and C1) are shown escaped as
// \xNN, and bytes that are not UTF-8 become the replacement character.
inline std::string Printable(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned cp = 0;
    const size_t n = Utf8Sequence(s, i, cp);
    if (n == 0) {
      r += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
      r += "\\x";
      r += kHex[(cp >> 4) & 15];
      r += kHex[cp & 15];
    } else {
      r.append(s.substr(i, n));
    }
    i += n;
  }
  return r;
}

// A line on standard error: "PROGRAM: MESSAGE", the message made harmless.
// The bytes of a text in hexadecimal: the exact name of a file whose name is
// not UTF-8, for JSON output (which must be).
inline std::string Hexadecimal(std::string_view s) {
  std::string hex;
  for (unsigned char c : s) {
    hex += "0123456789abcdef"[c >> 4];
    hex += "0123456789abcdef"[c & 15];
  }
  return hex;
}

inline void Diagnostic(const std::string& programme, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programme.c_str(), Printable(message).c_str());
}

}  // namespace gvx::cli
