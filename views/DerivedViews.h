#pragma once
#include "canvas/Canvas.h"
#include "records/PanelTexts.h"

namespace gvx {

// The derived-signal views: two columns of traces, the recorded channel on the
// left and its derived signal on the right, row by row. Each clears the surface
// and draws the whole view from the stored arrays.

// Weighted view (kind 4): four rows; the weighted acoustic trace only when
// CoefAcoustique is 1.
void AfficheValeurponderee(Canvas& canvas, TextesPanneau& panneau);
// Band-pass filtered view (kind 5).
void Affichesignalfiltre(Canvas& canvas, TextesPanneau& panneau);
// Acceleration view (kind 6): right column in mm/s2, floor 50 mm/s2.
void AfficheAcceleration(Canvas& canvas, TextesPanneau& panneau);
// Displacement view (kind 7): right column in microns, floor 10 microns.
void AfficheDeplacement(Canvas& canvas, TextesPanneau& panneau);
// Simulated blast view (kind 8).
void AffichesignalSimule(Canvas& canvas, TextesPanneau& panneau);

}  // namespace gvx
