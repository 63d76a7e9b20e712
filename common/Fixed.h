#pragma once
#include <string>

namespace gvx {

// The text of a real number as every view, table, report and export writes it.
// v is rounded once, halves away from zero, to whichever of P significant
// digits and D decimals is coarser, deciding on the exact binary value of v;
// it is then written with exactly D decimals and the user's decimal separator,
// no thousands separator, and a minus sign only when the rounded value is not 0.
// When the rounded value's integer part has more than P digits, the exponent
// form is written instead: v rounded (halves away) to P significant digits as
// one digit, the separator and P - 1 digits (no separator when P is 1), then
// "E", the sign of the exponent and at least two exponent digits:
// fixed(12345, 4, 1) is "1.235E+04". Infinities and NaN give "INF", "-INF", "NAN".
std::string fixed(double v, int P, int D);

}  // namespace gvx
