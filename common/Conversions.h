#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace gvx {

// Integer conversion of a field: optional leading blanks, an optional sign,
// then decimal digits to the end of the text; anything else (empty text,
// trailing characters, a value outside int32) fails.
bool TryStrToInt(std::string_view text, int32_t& value);

// As TryStrToInt, but a failure raises ConversionError naming the text.
int32_t StrToInt(std::string_view text);

// Decimal conversion with the user's decimal separator: optional blanks around
// the number, an optional sign, digits with at most one separator, an optional
// exponent (e or E, optional sign, digits). A point is not accepted when the
// separator is a comma, and the other way round.
bool TryStrToFloat(std::string_view text, double& value);

// The same shape with a given decimal separator, for texts of a file format
// whose separator does not depend on the user's settings.
bool TryStrToFloat(std::string_view text, double& value, char separator);

// As TryStrToFloat, but a failure raises ConversionError naming the text.
double StrToFloat(std::string_view text);

// Whole numbers in plain decimal ("-12", "0").
std::string IntToStr(int64_t v);

// The shortest text that reads back to the same double, with a point
// (machine formats such as CSV on standard output, never shown in the windows).
std::string ShortestDouble(double v);

}  // namespace gvx
