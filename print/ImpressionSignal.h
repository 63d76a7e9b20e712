#pragma once
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"
#include "print/PageScale.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "records/Quantities.h"
#include "views/DessineVoie.h"

namespace gvx {

// The inside of the frame, clear of its line by the line's width: the column
// of a full-width trace.
LabelColumn FrameColumn(const PageScale& page);
// The column from x `left` to `right` cm, each side kept clear by the frame
// line's width: the columns of a page cut in two.
LabelColumn ColumnBetween(const PageScale& page, double left, double right);

// The page's style of a trace (dots, at the page's scale), its labels kept in
// `column`, which must outlive the style.
TraceStyle PageTrace(const PageScale& page, const LabelColumn& column);

// Draws one channel as a time trace on the report page at its scale, over the
// panel's time window: the time axis with half-second ticks, the start and end
// times above its ends (font "Arial" 5), every sample joined in `couleur`, and
// a label at the largest sample worded by DonneeAffichee (Quantity::None: no
// label) 2 cm to its left (font "Arial" 7). Texts take the caller's text
// colour. Each of these labels stays in `column`, moved inward from its place
// only as far as needed (by the width the canvas measures).
// PositionX/PositionY: left end of the axis (dots); LargeurAffichage: its
// length (dots); HauteurAffichage: dots for a sample equal to Echelle (counts;
// 0 or less draws the samples flat on the axis). A window starting before the
// record is moved to 0 and one ending past the last sample is cut there, the
// boxes showing the correction; an empty or reversed window draws the whole
// record. Raises ConversionError when a time box is not a number and Error when
// the record has no samples or no sampling rate.
void ImpressionSignal(Canvas& canvas, const PageScale& page, TextesPanneau& panel, const TableauSignalsismique& Voie,
                      Couleur couleur, int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                      int32_t HauteurAffichage, double Echelle, Quantity DonneeAffichee, const LabelColumn& column);
// The same, its labels kept inside the frame (a full-width trace).
void ImpressionSignal(Canvas& canvas, const PageScale& page, TextesPanneau& panel, const TableauSignalsismique& Voie,
                      Couleur couleur, int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                      int32_t HauteurAffichage, double Echelle, Quantity DonneeAffichee);

}  // namespace gvx
