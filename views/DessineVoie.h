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

// Where a label of `largeur` dots meant to start at `x` goes: moved inward only
// as far as needed for its box to lie in `colonne` (at the column's left edge
// when it is wider than the column).
int32_t InsideColumn(int32_t x, int32_t largeur, const LabelColumn& colonne);

// The box a trace is drawn in, in the surface's units (pixels or dots): the
// left end of the axis (x, y), its length, and the height of a sample equal to the scale.
struct AxisBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// How the trace's peak label words its value where screen and paper differ.
struct LabelWording {
  const char* groundAt;       // before the time of a ground peak: the page writes it in French
  bool accelerationInMetres;  // the page has room for m/s2 with 3 decimals; the screen shows mm/s2
  int mgDecimals;             // equipment 106 peaks: the screen shows 3 decimals, the page 1
};

// What differs between the trace on screen and on paper, each with its reason.
struct TraceStyle {
  // The screen lets the window run to the FFT length (the zeros the spectrum
  // is computed over); the page stops at the last sample.
  bool windowToFFTLength;
  // The page draws flat for a scale of 0 or less, or not finite; the screen takes 0 as 1.
  bool flatWithoutScale;
  // Positions beyond this are pinned: far off any surface of that kind, and far from overflowing the sums.
  int64_t limit;
  // Tick lengths below and above the axis.
  int32_t tickBelow, tickAbove;
  // The page writes the window's start and end over the axis ends (font 5);
  // the screen has its time boxes. Raised by timeRaise, moved left by timeBack.
  bool timeLabels;
  int32_t timeRaise, timeBack;
  // Font size of the peak label.
  int32_t labelFontSize;
  // The label's left edge lies labelBack left of the peak; its top labelAbove
  // over a positive peak, labelBelow under a negative one.
  int32_t labelBack, labelAbove, labelBelow;
  LabelWording wording;
  // The column the labels are kept in (null: none); DessineVoie gives the
  // screen's traces theirs.
  const LabelColumn* column;
  // The verbs of the errors: what cannot be drawn or printed.
  const char* verb;
  const char* participle;
  // Points per canvas call, as each surface has always sent them.
  int32_t block;
  // Only the first, lowest, highest and last sample of each device column
  // (in their order): the same strokes at the surface's resolution, far
  // fewer points for a long record.
  bool thin = false;
};

// The screen's style: pixels.
TraceStyle ScreenTrace();

// Draws one channel as a time trace in `box` over the panel's time window, on
// any surface, as `style` says (see DessineVoie and ImpressionSignal).
void DrawTrace(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
               const AxisBox& box, double Echelle, Quantity DonneeAffichee, const TraceStyle& style);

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
