#pragma once
// The delay scatter's results in the words gvx simulate prints them, so that
// the "Scatter..." dialog says the same.
#include <cstdint>
#include <string>

#include "scatter/ScatterTrials.h"

namespace gvx::scatter {

// The channels' names, in the order of Distribution::channels.
inline constexpr const char* kChannelNames[kChannels] = {"radial", "transverse", "vertical"};

// The table of P5, P50, P95 and the largest of the PPV, the vector sum and
// each channel: a heading line, then one line a peak, each ending in '\n'.
std::string PercentileTable(const Distribution& d);

// The trials of a signature of `samples` samples that lost a hole outside the
// samples examined, in one line without its end; empty when none did.
std::string HolesOutsideNote(int32_t samples, const Distribution& d);
// The same over a delay scan's rows.
std::string ScanHolesOutsideNote(int32_t samples, const Scan& scan);

}  // namespace gvx::scatter
