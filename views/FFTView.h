#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/ArrayTypes.h"
#include "records/PanelTexts.h"
#include "views/DessineVoie.h"

namespace gvx {

// Where a spectrum panel on screen and on paper differ: its place and sizes in
// the surface's units, and each one's reason.
struct SpectrumStyle {
  // The frequency axis: x of 0 Hz, the length of 100 Hz, and where it ends.
  int32_t x0;
  double width;
  int32_t xEnd;
  // The amplitude axis: the height of the largest bin, centred on the panel's y.
  double height;
  // Ticks hang tick under the frequency axis.
  int32_t tick;
  // Labels: "0" and "1" at unitX, zeroDown under and oneRaise over the axis
  // ends; the hertz labels hzBack left of and hzBelow under their tick; the
  // peak's frequency peakRaise over the panel.
  int32_t unitX, zeroDown, oneRaise, hzBack, hzBelow, peakRaise;
  // The page names its font; the screen keeps the window's (null).
  const char* fontName;
  // The page writes the peak larger than the axis labels; the screen keeps one size.
  int32_t labelSize, peakSize;
  // Heights far off the surface are pinned: the screen at a million pixels as
  // it always has, the page at the dots ImpressionSignal pins its traces to.
  double heightLimit;
  // The page places a bin at f x width / 100, the screen at f x (width / 100);
  // the two round apart now and then, and each keeps its own.
  bool scaleAfterWidth;
  // The page keeps its labels in their column; the screen has none (null).
  const LabelColumn* column;
};

// The screen's spectrum panel on a surface `hauteur` pixels high.
SpectrumStyle ScreenSpectrum(int32_t hauteur);

// One spectrum panel centred on PositionY, on any surface: axes, ticks, labels,
// the moduli of the bins from 1 to 100 Hz relative to the largest in `couleur`,
// and that bin's whole-hertz frequency over the panel (no label when the band
// is all zero). Raises Error when the frequency step PasFrequence is not
// positive. Leaves the pen in `couleur` and the font at the peak's size.
void DrawSpectrum(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY,
                  const SpectrumStyle& style);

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
