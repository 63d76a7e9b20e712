#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/RecordReaders.h"

// The preview strip of the record browser: the four channels of the clicked
// record in raw counts, one band each, on any canvas.
namespace gvx::preview {

// Clears the strip: the whole canvas filled with white, the pen set to white.
void InitialisationCanvas(Canvas& c);

// One band: the black base line from (PositionX, PositionY), LargeurAffichage
// pixels long, then the N samples of Voie in `couleur`, a sample of magnitude
// Echelle (counts; 0 is taken as 1) reaching HauteurAffichage pixels from the
// base line. Nothing is clipped.
void DessineVoieAffichee(Canvas& c, const TableauSignalsismique& Voie, int32_t N, Couleur couleur,
                         int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                         int32_t HauteurAffichage, double Echelle);

// The four bands (acoustic, radial, transverse, vertical) with their labels,
// laid out on the canvas's size; the three velocity bands share one scale.
void AfficheSignal(Canvas& c, const ApercuEnregistrement& apercu);

}  // namespace gvx::preview
