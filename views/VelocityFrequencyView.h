#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"

namespace gvx {

// Velocity-frequency view (view kind 2): for the radial, transverse and
// vertical channels, a log-log plot of the half-period points against the
// limit curve at the left and the channel's trace from x = 200.
void DessineSignalCourbeVitesseFrequence(Canvas& canvas, TextesPanneau& panneau);

// One log-log plot (1 to 100 Hz across x = 20..180, 0.1 to 100 mm/s over
// H/3 - 40 pixels) centred on PositionY: axes, ticks, labels, the limit curve
// CourbeReglementaire in black and a square in `couleur` per table entry up to
// 100 Hz. Entries that cannot be placed (a velocity of 0 or less, a negative
// frequency) are left out.
void DessineTableauVitesseFrequence(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur,
                                    int32_t PositionY);

}  // namespace gvx
