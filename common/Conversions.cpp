#include "common/Conversions.h"

#include <charconv>
#include <string>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"

namespace gvx {

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t v = 0;
  if (!TryStrToInt(text, v))
    throw ConversionError("'" + Quotable(text) + "' is not a valid integer value");
  return v;
}

bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, DecimalSeparator());
}

bool TryStrToFloat(std::string_view text, double& value, char sep) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  if (b == e) return false;
  // Rebuild the number with a point for from_chars, checking its shape as we go.
  std::string s;
  s.reserve(e - b);
  size_t i = b;
  if (text[i] == '+' || text[i] == '-') {
    if (text[i] == '-') s.push_back('-');
    ++i;
  }
  size_t digits = 0;
  bool seenSep = false;
  for (; i < e; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      s.push_back(c);
      ++digits;
    } else if (c == sep && !seenSep) {
      s.push_back('.');
      seenSep = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < e) {
    if (text[i] != 'e' && text[i] != 'E') return false;
    s.push_back('e');
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) s.push_back(text[i++]);
    size_t expDigits = 0;
    for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) s.push_back(text[i]);
    if (expDigits == 0 || i != e) return false;
  }
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

double StrToFloat(std::string_view text) {
  double v = 0;
  if (!TryStrToFloat(text, v))
    throw ConversionError("'" + Quotable(text) + "' is not a valid floating point value");
  return v;
}

std::string IntToStr(int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ShortestDouble(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace gvx
