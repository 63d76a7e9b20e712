#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"

namespace gvx {

// Spectrum view (view kind 3): for each of the four channels, its amplitude
// spectrum from 1 to 100 Hz at the left and its trace from x = 200.
// Raises Error when the frequency step PasFrequence is not positive.
void DessineSignalavecFFT(Canvas& canvas, TextesPanneau& panneau);

// One spectrum plot centred on PositionY: 0 to 100 Hz across x = 20..180,
// amplitudes normalised to the largest bin from 1 to 100 Hz over H/4 - 40
// pixels, and the whole-hertz frequency of that bin above the plot (no label
// when every bin of the band is 0).
void DessineAnalyseFFT(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY);

}  // namespace gvx
