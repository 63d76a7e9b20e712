#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "views/DessineVoie.h"

namespace gvx {

// Where a velocity-frequency chart on screen and on paper differ: its place and
// sizes in the surface's units, and each one's reason.
struct ChartStyle {
  // The frequency axis: x of 1 Hz, the length of two decades, and where it ends.
  int32_t x0;
  double width;
  int32_t xEnd;
  // The velocity axis: the height of three decades, centred on the chart's y.
  double height;
  // Tick lengths: up from the frequency axis; from yTickLeft to the velocity axis.
  int32_t xTick, yTickLeft;
  // Labels: the hertz labels stand hzRaise over the axis, "1 Hz" from firstHzX;
  // "0.1 mm/s" at lowMmX, lowMmBelow under the axis; the other velocities at
  // mmX, mmRaise over their tick.
  int32_t hzRaise, firstHzX, lowMmX, lowMmBelow, mmX, mmRaise;
  // Half the sides of a point's square.
  int32_t squareX, squareY;
  // The screen draws the limit curve only when its first pair can be placed,
  // as it always has; the page leaves out the pairs it cannot place.
  bool curveFromFirstPair;
  // The page keeps its labels in their column; the screen has none (null).
  const LabelColumn* column;
};

// The screen's chart on a surface `hauteur` pixels high.
ChartStyle ScreenChart(int32_t hauteur);

// One log-log velocity-frequency chart centred on PositionY, on any surface:
// axes, ticks, labels (font size 5), the limit curve CourbeReglementaire in
// black and a square in `couleur` per table entry up to 100 Hz. Entries with
// no logarithm (a velocity or frequency of 0 or less, or not finite) are left out.
void DrawChart(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur, int32_t PositionY,
               const ChartStyle& style);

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
