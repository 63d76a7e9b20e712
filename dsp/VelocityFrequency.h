#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Half-period analysis of one velocity channel: one point (frequency in Hz,
// peak velocity = |peak count| * echelle) per lobe whose start passes the
// 0.25 threshold and whose frequency lies in [1, 100). At most the table's
// 1001 entries are stored; later lobes are measured but dropped.
void CalculCourbeVitesseFrequence(TableauCourbeVitesseFrequence& table, const TableauSignalsismique& signal,
                                  int32_t frequence, double echelle, int32_t n);

// Finds the peak of the lobe that starts at `position` (returned in it) and
// its bounds: debut, the last sample of the other sign before the peak (or 0),
// fin, the first one after it (or n).
void AnalyseDemiPeriode(const TableauSignalsismique& signal, int32_t n, int32_t& position, int32_t& fin,
                        int32_t& debut);

}  // namespace gvx
