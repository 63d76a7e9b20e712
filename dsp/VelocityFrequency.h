#pragma once
#include <cstdint>

#include "records/ArrayTypes.h"

namespace gvx {

// Half-period analysis of one velocity channel: one point (frequency in Hz,
// peak velocity = |peak count| * echelle) per lobe whose start passes the
// 0.25 threshold and whose frequency lies in [1, 100). At most the table's
// 1001 entries are stored: once it is full the scan ends. n is cut to 0..32768.
void CalculCourbeVitesseFrequence(TableauCourbeVitesseFrequence& table, const TableauSignalsismique& signal,
                                  int32_t frequence, double echelle, int32_t n);

// Finds the peak of the lobe that starts at `position` (returned in it) and
// its bounds: debut, the last sample of the other sign before the peak (or 0),
// fin, the first one after it (or n). A position outside 0..n-1 or on a zero
// sample gives fin = debut = position and reads nothing.
void AnalyseDemiPeriode(const TableauSignalsismique& signal, int32_t n, int32_t& position, int32_t& fin,
                        int32_t& debut);

}  // namespace gvx
