#pragma once
#include <cstddef>
#include <cstdint>

#include "common/Round.h"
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

// The half-period scan itself: calls visite(frequency in Hz, peak index) for
// every lobe whose first sample passes the 0.25 threshold, whatever its
// frequency, in time order; visite returns false to end the scan. The
// velocity-frequency tables and the compliance checks share it.
template <typename Visite>
void PourChaqueDemiPeriode(const TableauSignalsismique& signal, int32_t frequence, double echelle, int32_t n,
                           Visite&& visite) {
  n = n < 0 ? 0 : (n > TailleMaxSignal ? TailleMaxSignal : n);
  if (n - 100 <= 100) return;
  for (int32_t pos = 100; pos < n - 100; ++pos) {
    const int32_t v = Round(signal[static_cast<std::size_t>(pos)] * echelle * 10.0);
    if (v >= 3 || v <= -3) {
      int32_t peak = pos, fin = pos, debut = pos;
      AnalyseDemiPeriode(signal, n, peak, fin, debut);
      const double f = static_cast<double>(frequence) / (2.0 * static_cast<double>(fin - debut));
      if (!visite(f, peak)) return;
      pos = fin;
    }
  }
}

}  // namespace gvx
