#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// table[i] = facteur(i * pas) for i = 0 .. n-1; entries from n on are left.
template <class Facteur>
void RemplitTable(TableauCoefPonderation& table, int32_t n, double pas, Facteur facteur) {
  for (int32_t i = 0; i < n; ++i) table[static_cast<size_t>(i)] = facteur(i * pas);
}

}  // namespace gvx
