#pragma once
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"

namespace gvx {

// The horizontal room of a label on the page, in dots: its box starts at or
// after `left` and ends at or before `right`.
struct LabelColumn {
  int32_t left = 0;
  int32_t right = 0;
};

// The inside of the frame, clear of its line by the line's width: the column
// of a full-width trace.
LabelColumn FrameColumn();
// The column from x `gauche` to `droite` cm, each side kept clear by the frame
// line's width: the columns of a page cut in two.
LabelColumn ColumnBetween(double gauche, double droite);

// Where a label of `largeur` dots meant to start at `x` goes: moved inward only
// as far as needed for its box to lie in `colonne` (at the column's left edge
// when it is wider than the column).
int32_t InsideColumn(int32_t x, int32_t largeur, const LabelColumn& colonne);

// Draws one channel as a time trace on the report page, over the panel's time
// window: the time axis with half-second ticks, the start and end times above
// its ends (font "Arial" 5), every sample joined in `couleur`, and a label at
// the largest sample worded by DonneeAffichee (Quantity::None: no label)
// 2 cm to its left (font "Arial" 7). Texts take the caller's text colour.
// Each of these labels stays in `colonne`, moved inward from its place only
// as far as needed (by the width the canvas measures).
// PositionX/PositionY: left end of the axis (dots); LargeurAffichage: its
// length (dots); HauteurAffichage: dots for a sample equal to Echelle (counts;
// 0 or less draws the samples flat on the axis). A window starting before the
// record is moved to 0 and one ending past the last sample is cut there, the
// boxes showing the correction; an empty or reversed window draws the whole
// record. Raises ConversionError when a time box is not a number and Error
// when the record has no samples or no sampling rate.
void ImpressionSignal(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                      int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                      double Echelle, Quantity DonneeAffichee, const LabelColumn& colonne = FrameColumn());

}  // namespace gvx
