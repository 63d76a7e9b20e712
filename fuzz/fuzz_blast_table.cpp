// Fuzz target: any bytes as a blasts table, read from memory. It must never
// crash, read past an array or hang; every number a row keeps is a finite
// number above 0 that a computation can use, and rows, rows left out, notes
// and named files come in the order of their lines, after the header's.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "blasts/BlastTable.h"

namespace {

bool Usable(double v) { return std::isnormal(v) && v > 0; }

template <typename List>
void InOrder(const List& list) {
  int line = 1;
  for (const auto& item : list) {
    if (item.line <= line) __builtin_trap();
    line = item.line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gvx::blasts::BlastTable t = gvx::blasts::ParseBlastTable(text);
  // A table refused is that one problem and nothing else.
  if (gvx::Refused(t.problems)) {
    if (!t.rows.empty() || t.problems.size() != 1 || !t.notes.empty()) __builtin_trap();
    return 0;
  }
  if (t.separator != ',' && t.separator != ';') __builtin_trap();
  for (const auto& r : t.rows) {
    if (!Usable(r.distance) || !Usable(r.charge)) __builtin_trap();
    if (r.ppv && !Usable(*r.ppv)) __builtin_trap();
    if (r.overpressure && !Usable(*r.overpressure)) __builtin_trap();
    if (!(r.distanceResolution >= 0) || !(r.chargeResolution >= 0)) __builtin_trap();
    if (r.file.empty() && !r.ppv && !r.overpressure) __builtin_trap();
  }
  InOrder(t.rows);
  InOrder(t.problems);
  InOrder(t.notes);
  if (t.problems.size() > gvx::blasts::kListedProblems) __builtin_trap();
  int line = 1;
  gvx::blasts::ForEachNamedFile(t, [&](int l, std::string_view file) {
    if (l <= line || file.empty()) __builtin_trap();
    line = l;
  });
  return 0;
}
