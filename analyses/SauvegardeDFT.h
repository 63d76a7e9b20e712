#pragma once
#include "records/ArrayTypes.h"

namespace gvx {

// Writes "FFT.csv" beside the record (or into the output folder): the four raw
// spectra from 1 Hz to 200 Hz, each normalised to its own rounded peak.
// Raises FileError when the file cannot be written (an earlier one stays).
void SauvegardeDFT();

// The same file from four spectra held elsewhere, in the order acoustic,
// radial, vertical, transverse.
void SauvegardeDFT(const TableauTransformeeFourrier* const (&spectres)[4]);

}  // namespace gvx
