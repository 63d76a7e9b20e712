#pragma once
#include <algorithm>
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Span of bins [debut, fin) of a factor table that may hold a non-zero value;
// every bin outside it is zero.
struct Etendue {
  int32_t debut = 0;
  int32_t fin = 0;
};

// The span kept for one of the state's six factor tables (weighting curves and
// masks), or nullptr for any other table.
Etendue* EtendueDe(const TableauCoefPonderation& table);

// table[i] = facteur(i * pas) for i = 0 .. n-1; entries from n on are left.
// For the state's tables only the bins that are or were non-zero are stored:
// the curves and masks are zero above a few hundred hertz, and the tables
// start as untouched zero pages that then never become resident. The
// content is the same as with a store to every bin, provided that only these
// builders (and the state's reset to zero) write the tables.
template <class Facteur>
void RemplitTable(TableauCoefPonderation& table, int32_t n, double pas, Facteur facteur) {
  Etendue* e = EtendueDe(table);
  int32_t lo = INT32_MAX, hi = 0;
  for (int32_t i = 0; i < n; ++i) {
    const double v = facteur(i * pas);
    if (v != 0) {
      if (lo == INT32_MAX) lo = i;
      hi = i + 1;
    }
    if (e == nullptr || v != 0 || (i >= e->debut && i < e->fin)) table[static_cast<size_t>(i)] = v;
  }
  if (e == nullptr) return;
  if (e->fin > n) {  // bins from n on keep what they held
    lo = std::min(lo, std::max(e->debut, n));
    hi = std::max(hi, e->fin);
  }
  *e = lo < hi ? Etendue{lo, hi} : Etendue{};
}

}  // namespace gvx
