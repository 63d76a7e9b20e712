#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/PanelTexts.h"

namespace gvx {

// Draws the view of the given kind (TypeAffichage values) from the stored
// arrays: 1 raw signal, 2 velocity-frequency, 3 spectra, 4 weighted,
// 5 filtered, 6 acceleration, 7 displacement, 8 simulated. Any other kind
// draws nothing. Errors of the views (gvx::Error) pass through.
void DessineVue(Canvas& canvas, TextesPanneau& panneau, int32_t kind);

}  // namespace gvx
