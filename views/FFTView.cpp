/*
 * Draws amplitude spectra for the spectrum view. ScreenSpectrum fills in the screen's layout, and
 * DrawSpectrum paints one panel from a DFT array with that layout. DessineSignalavecFFT stacks
 * four such panels down the canvas, each beside its channel's trace. DrawSpectrum reads the shared
 * frequency step Etat.PasFrequence, so the spectra must be computed first; a step that is not
 * positive raises Error before anything is drawn.
 */
#include "views/FFTView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "dsp/Complex.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"

namespace gvx {

SpectrumStyle ScreenSpectrum(int32_t hauteur) {
  SpectrumStyle s{};
  s.x0 = 20;
  s.width = 160;
  s.xEnd = 180;
  // For example, an 800-pixel canvas gives 800 / 4 - 40 = 160 pixels for the largest bin.
  s.height = hauteur / 4.0 - 40;
  s.tick = 3;
  s.unitX = 5;
  s.zeroDown = 5;
  s.oneRaise = 5;
  s.hzBack = 5;
  s.hzBelow = 5;
  s.peakRaise = 10;
  s.fontName = nullptr;
  s.labelSize = s.peakSize = 5;
  s.heightLimit = 1e6;
  s.scaleAfterWidth = false;
  s.column = nullptr;
  return s;
}

void DrawSpectrum(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY,
                  const SpectrumStyle& style) {
  const double pas = Etat.PasFrequence;
  // The negated test also rejects NaN, which compares false against 0, and isfinite rejects an
  // infinite step.
  if (!(pas > 0) || !std::isfinite(pas))
    throw Error("The frequency step of the spectra is 0: load a record and compute its spectra first");
  const double W = style.width, H = style.height;
  // yb is the frequency axis and haut is the panel's top; with H = 160 and PositionY = 100 they
  // are 180 and 20.
  const int32_t x0 = style.x0, yb = PositionY + Round(H / 2), haut = PositionY - Round(H / 2);
  auto Label = [&](int32_t x, int32_t y, const std::string& texte) {
    if (style.column) x = InsideColumn(x, canvas.TextWidth(texte), *style.column);
    canvas.TextOut(x, y, texte);
  };

  canvas.SetPenColor(clBlack);
  canvas.MoveTo(x0, yb);
  canvas.LineTo(x0, haut);
  canvas.MoveTo(x0, yb);
  canvas.LineTo(style.xEnd, yb);

  if (style.fontName) canvas.SetFontName(style.fontName);
  canvas.SetFontSize(style.labelSize);
  Label(style.unitX, yb + style.zeroDown, "0");
  Label(style.unitX, haut - style.oneRaise, "1");
  for (int32_t c = 0; c <= 4; ++c) {
    // Ticks fall every 25 Hz; with W = 160 and c = 2, x = 20 + Round(80) = 100.
    const int32_t x = x0 + Round(W / 100 * 25 * c);
    canvas.MoveTo(x, yb + style.tick);
    canvas.LineTo(x, yb);
    Label(x - style.hzBack, yb + style.hzBelow, IntToStr(25 * c) + "Hz");
  }

  canvas.SetPenColor(couleur);
  // The band: bins from the first at 1 Hz or above to the last at 100 Hz or below.
  int32_t i0 = 0;
  while (i0 < TailleMaxSignal && i0 * pas < 1) ++i0;
  int32_t i1 = i0;
  while (i1 + 1 < TailleMaxSignal && (i1 + 1) * pas <= 100) ++i1;
  // With pas = 150, i0 stops at 1, which is 150 Hz and beyond the band, so the curve is skipped;
  // the axes and labels are already drawn and the pen is left in couleur.
  if (i0 >= TailleMaxSignal || i0 * pas > 100) return;  // no bin in the band

  double M = 0;
  int32_t fpic = 0;
  for (int32_t i = i0; i <= i1; ++i) {
    const double m = ComplexModulus(DFT[static_cast<size_t>(i)]);
    if (m > M) {
      M = m;
      // The peak is rounded to whole hertz. Only a strictly larger modulus replaces it, so among
      // equal maxima the lowest frequency wins.
      fpic = Round(i * pas);
    }
  }
  const bool pic = M > 0;
  if (!pic) M = 1;  // an all-zero band draws flat on the axis

  auto y = [&](int32_t i) {
    // Each bin's height is its modulus relative to the peak, times H, so the peak bin reaches the
    // top of the panel.
    const double v = ComplexModulus(DFT[static_cast<size_t>(i)]) * H / M;
    return yb - Round(std::clamp(v, -style.heightLimit, style.heightLimit));
  };
  // This maps frequency i·pas onto 0..W for 0..100 Hz. The style chooses which grouping is used,
  // and the two may round one pixel apart.
  auto x = [&](int32_t i) { return x0 + Round(style.scaleAfterWidth ? i * pas * W / 100 : i * pas * (W / 100)); };
  // The path starts on the 0 Hz axis at the first bin's height, so the first segment runs from x0
  // to the second bin.
  canvas.MoveTo(x0, y(i0));
  for (int32_t i = i0 + 1; i <= i1; ++i) canvas.LineTo(x(i), y(i));

  canvas.SetFontSize(style.peakSize);
  // With W = 160, a 50 Hz peak is labelled at x = 20 + 80 = 100.
  if (pic) Label(x0 + Round(W / 100 * fpic), haut - style.peakRaise, IntToStr(fpic) + " Hz");
}

void DessineAnalyseFFT(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY) {
  DrawSpectrum(canvas, DFT, couleur, PositionY, ScreenSpectrum(canvas.Height()));
}

void DessineSignalavecFFT(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t W = canvas.Width(), H = canvas.Height();
  // The four rows are centred at Y, 3Y, 5Y and 7Y, which is an eighth of the height apart from
  // each edge.
  const int32_t Y = Round(H / 8.0);
  const double acoustique = AcousticScale();
  const double sol =
      CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});

  struct Row {
    const TableauTransformeeFourrier& dft;
    const TableauSignalsismique& voie;
    Couleur couleur;
    double echelle;
    Quantity kind;
  };
  const Row rows[] = {{Etat.DFTAcoustique, Etat.VoieAcoustique, clRed, acoustique, Quantity::Pressure},
                            {Etat.DFTRadiale, Etat.VoieRadiale, clBlue, sol, Quantity::Velocity},
                            {Etat.DFTTransverse, Etat.VoieTransverse, clBlue, sol, Quantity::Velocity},
                            {Etat.DFTVerticale, Etat.VoieVerticale, clGreen, sol, Quantity::Velocity}};
  int32_t y = Y;
  for (const Row& r : rows) {
    DessineAnalyseFFT(canvas, r.dft, r.couleur, y);
    // Each trace runs from x = 200 to the right edge, with a half-height of Y - 20 so that
    // neighbouring rows do not touch.
    DessineVoie(canvas, panneau, r.voie, r.couleur, 200, y, W - 200, Y - 20, r.echelle, r.kind);
    y += 2 * Y;
  }
}

}  // namespace gvx
