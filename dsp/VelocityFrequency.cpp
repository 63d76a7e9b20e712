#include "dsp/VelocityFrequency.h"

#include <cmath>
#include <cstddef>

#include "common/Round.h"

namespace gvx {

namespace {

// Sample counts beyond the channel array are cut to it, negative ones to 0.
int32_t ClampCount(int32_t n) { return n < 0 ? 0 : (n > TailleMaxSignal ? TailleMaxSignal : n); }

int32_t At(const TableauSignalsismique& signal, int32_t i) { return signal[static_cast<std::size_t>(i)]; }

}  // namespace

// Peak and bounds of the lobe (run of one sign) that holds sample `position`.
void AnalyseDemiPeriode(const TableauSignalsismique& signal, int32_t n, int32_t& position, int32_t& fin,
                        int32_t& debut) {
  n = ClampCount(n);
  const int32_t pos = position;
  // Outside the samples, or on a zero sample, there is no lobe: both bounds at
  // the position and nothing read.
  if (pos < 0 || pos >= n || At(signal, pos) == 0) {
    fin = pos;
    debut = pos;
    return;
  }
  int32_t peak = pos;
  if (At(signal, pos) > 0) {
    for (int32_t i = pos + 1; i <= n - 1 && At(signal, i) > 0; ++i)
      if (At(signal, i) > At(signal, peak)) peak = i;
    int32_t j = peak - 1;
    while (j > 0 && At(signal, j) > 0) --j;
    int32_t k = peak + 1;
    while (k < n && At(signal, k) > 0) ++k;
    debut = j;
    fin = k;
  } else {
    for (int32_t i = pos + 1; i <= n - 1 && At(signal, i) < 0; ++i)
      if (At(signal, i) < At(signal, peak)) peak = i;
    int32_t j = peak - 1;
    while (j > 0 && At(signal, j) < 0) --j;
    int32_t k = peak + 1;
    while (k < n && At(signal, k) < 0) ++k;
    debut = j;
    fin = k;
  }
  position = peak;
}

// One (frequency, peak velocity) point per half-period of the channel whose
// first sample passes 0.25 and whose frequency lies in [1, 100) Hz.
void CalculCourbeVitesseFrequence(TableauCourbeVitesseFrequence& table, const TableauSignalsismique& signal,
                                  int32_t frequence, double echelle, int32_t n) {
  table.fill({0.0, 0.0});
  int32_t count = 0;
  PourChaqueDemiPeriode(signal, frequence, echelle, n, [&](double f, int32_t peak) {
    if (f < 1.0 || f >= 100.0) return true;
    table[static_cast<std::size_t>(count)] = {f, std::fabs(static_cast<double>(At(signal, peak))) * echelle};
    ++count;
    // The table is full: no later lobe could be stored, so the scan ends here.
    return count < TailleCourbeVF;
  });
}

}  // namespace gvx
