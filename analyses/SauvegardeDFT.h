#pragma once

namespace gvx {

// Writes "FFT.csv" beside the record (or into the output folder): the four raw
// spectra from 1 Hz to 200 Hz, each normalised to its own rounded peak.
// Raises FileError when the file cannot be written (an earlier one stays).
void SauvegardeDFT();

}  // namespace gvx
