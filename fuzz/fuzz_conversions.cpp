// Fuzz target: any text through the integer and decimal conversions (both
// separators) and back through fixed(); a converted value must print.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Fixed.h"
#include "common/Round.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  int32_t n = 0;
  if (gvx::TryStrToInt(texte, n) && gvx::StrToInt(gvx::IntToStr(n)) != n) __builtin_trap();
  for (const char sep : {'.', ','}) {
    gvx::SetDecimalSeparator(sep);
    double v = 0;
    if (gvx::TryStrToFloat(texte, v)) {
      for (int p = 1; p <= 17; p += 4)
        for (int d = 0; d <= 6; d += 3) (void)gvx::fixed(v, p, d);
      (void)gvx::Round(v);
      (void)gvx::ShortestDouble(v);
    }
    double w = 0;
    (void)gvx::TryStrToFloat(texte, w, sep == '.' ? ',' : '.');
  }
  return 0;
}
