#pragma once

namespace gvx {

// The decimal separator of the user's number settings ('.' or ','), read once
// from LC_ALL / LC_NUMERIC / LANG on first use. Only fixed() and the decimal
// conversion apply it; the C library's locale is never consulted for numbers.
char DecimalSeparator();

// Overrides the separator (tests, and the window which takes Qt's view of it).
void SetDecimalSeparator(char sep);

// Forgets any override so that the next call reads the environment again.
void ResetDecimalSeparator();

}  // namespace gvx
