#pragma once

namespace gvx {

// Writes the regulatory limit curve into CourbeReglementaire: (1 Hz, 2 mm/s),
// (5, 10), (30, 10), (100, 33.3), then an entry of frequency 0 ends the list.
void RemplitCourbeReglementaire();

}  // namespace gvx
