#pragma once
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"

namespace gvx {

// Clears the whole surface to white and leaves the pen white.
void InitialisationCanvas(Canvas& canvas);

// Draws one channel as a time trace over the panel's time window: base line,
// half-second ticks, every sample joined, and a label at the largest sample
// worded by DonneeAffichee (Quantity::None: no label).
// PositionX/PositionY: left end of the base line (pixels); LargeurAffichage:
// its length; HauteurAffichage: pixels for a sample equal to Echelle (counts,
// 0 taken as 1). Corrects EdtTmin/EdtTmax when the window starts before the
// record or ends past the FFT length. Raises ConversionError when a time box
// is not a number, and Error when the record has no samples or no sampling rate.
void DessineVoie(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                 int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                 double Echelle, Quantity DonneeAffichee);

// Reads a time box in seconds; a text that is not a number raises
// ConversionError naming the box and the text.
double LitTempsPanneau(const std::string& texte, const char* boite);

}  // namespace gvx
