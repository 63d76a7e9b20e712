#pragma once

namespace gvx {

// The regulatory weighting of the loaded record without its export: the
// spectra when not yet computed, the curves, then the four weighted signals
// once per record (VoiePonderee*). Returns true when they were computed now.
// "Weighting" exports after it; the compliance checks only read them.
bool CalculeSignauxPonderes();

}  // namespace gvx
