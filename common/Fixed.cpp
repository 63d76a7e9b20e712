#include "common/Fixed.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/DecimalSeparator.h"

namespace gvx {

namespace {

// Decimal digits of |v| (no leading zero) and the power of ten of the first one.
struct Digits {
  std::string d;
  int exp10 = 0;
};

// Correctly rounded scientific text of a > 0 with `prec` digits after the point.
Digits Scientific(double a, int prec) {
  char buf[800];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, prec);
  Digits out;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') out.d.push_back(*p);
  int e = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, e);
  out.exp10 = e;
  return out;
}

// Digits that decide a rounding: any number of digits past the rounding
// position decides it exactly unless they read exactly 5000...; a correctly
// rounded conversion is within half a unit of its last digit. Eight make the
// undecided case (and its exact 767-digit look) rare.
constexpr int kDecidingDigits = 8;
// Digits asked for on the first conversion: every rounding the program does
// keeps at most 9 digits.
constexpr int kFirstPrecision = 16;

// Rounds a > 0 half away from zero at the power of ten q, given its digits s
// from Scientific(a, kFirstPrecision). Returns the kept digits as a decimal
// integer string K (value K * 10^q), possibly "0".
std::string RoundAt(double a, Digits s, int q) {
  int k = s.exp10 - q + 1;  // digits kept
  if (k < 0) return "0";
  const int need = k + kDecidingDigits;
  if (static_cast<int>(s.d.size()) < need + 1) s = Scientific(a, need);
  auto decide = [&](const Digits& x) -> int {  // 1 up, 0 down, -1 undecided
    const std::string rem = x.d.substr(static_cast<size_t>(k));
    if (rem.empty()) return 0;
    if (rem[0] > '5') return 1;
    if (rem[0] < '5') return 0;
    for (size_t i = 1; i < rem.size(); ++i)
      if (rem[i] != '0') return 1;
    return -1;
  };
  int up = decide(s);
  if (up < 0) {
    // The shown digits end in exactly 5: look at the exact expansion
    // (a double has at most 767 significant decimal digits).
    const Digits exact = Scientific(a, 766);
    if (exact.exp10 == s.exp10) {
      up = decide(exact);
      if (up < 0) up = 1;  // an exact half goes away from zero
    } else {
      up = 1;
    }
  }
  std::string kept = k > 0 ? s.d.substr(0, static_cast<size_t>(k)) : std::string("0");
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<size_t>(i)];
  }
  const size_t nz = kept.find_first_not_of('0');
  return nz == std::string::npos ? std::string("0") : kept.substr(nz);
}

std::string ExponentForm(double a, const Digits& s, bool negative, int P) {
  const int e = s.exp10;
  std::string K = RoundAt(a, s, e - P + 1);
  int exp10 = e;
  if (static_cast<int>(K.size()) > P) {  // 9.999 -> 10.00: one digit more
    K.pop_back();
    ++exp10;
  }
  std::string out = negative ? "-" : "";
  out.push_back(K[0]);
  if (P > 1) {
    out.push_back(DecimalSeparator());
    out.append(K, 1, std::string::npos);
  }
  out.push_back('E');
  out.push_back(exp10 < 0 ? '-' : '+');
  std::string ed = std::to_string(std::abs(exp10));
  if (ed.size() < 2) ed.insert(ed.begin(), '0');
  out += ed;
  return out;
}

}  // namespace

std::string fixed(double v, int P, int D) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (P < 1) P = 1;
  if (D < 0) D = 0;
  const bool negative = std::signbit(v);
  const double a = std::fabs(v);
  std::string K = "0";
  int q = -D;
  Digits s;
  if (a != 0) {
    s = Scientific(a, kFirstPrecision);
    q = std::max(s.exp10 - P + 1, -D);
    K = RoundAt(a, s, q);
  }
  // K * 10^q with q >= -D: spell out the integer and the fraction parts.
  std::string digits = K;
  if (q > 0 && K != "0") digits.append(static_cast<size_t>(q), '0');
  const int fracDigits = q < 0 ? -q : 0;
  if (static_cast<int>(digits.size()) <= fracDigits)
    digits.insert(digits.begin(), static_cast<size_t>(fracDigits - static_cast<int>(digits.size()) + 1), '0');
  const std::string intPart = digits.substr(0, digits.size() - static_cast<size_t>(fracDigits));
  std::string frac = digits.substr(digits.size() - static_cast<size_t>(fracDigits));
  frac.append(static_cast<size_t>(D - fracDigits), '0');
  if (static_cast<int>(intPart.size()) > P) return ExponentForm(a, s, negative, P);
  std::string out;
  if (negative && K != "0") out.push_back('-');
  out += intPart;
  if (D > 0) {
    out.push_back(DecimalSeparator());
    out += frac;
  }
  return out;
}

}  // namespace gvx
