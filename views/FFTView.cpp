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

namespace {
// Keeps a plotted height from overflowing when a bin outside the band dwarfs the band's largest.
int32_t Hauteur(double v) { return Round(std::clamp(v, -1e6, 1e6)); }
}  // namespace

void DessineAnalyseFFT(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY) {
  const double pas = Etat.PasFrequence;
  if (!(pas > 0) || !std::isfinite(pas))
    throw Error("The frequency step of the spectra is 0: load a record and compute its spectra first");
  const double Hf = canvas.Height() / 4.0 - 40;
  const int32_t h = Round(Hf / 2);
  const int32_t yb = PositionY + h;

  canvas.SetPenColor(clBlack);
  canvas.MoveTo(20, yb);
  canvas.LineTo(20, PositionY - h);
  canvas.MoveTo(20, yb);
  canvas.LineTo(180, yb);

  canvas.SetFontSize(5);
  canvas.TextOut(5, yb + 5, "0");
  canvas.TextOut(5, PositionY - h - 5, "1");
  for (int32_t l = 0; l <= 4; ++l) {
    const int32_t x = 20 + Round(1.6 * 25 * l);
    canvas.MoveTo(x, yb + 3);
    canvas.LineTo(x, yb);
    canvas.TextOut(x - 5, yb + 5, IntToStr(25 * l) + "Hz");
  }

  canvas.SetPenColor(couleur);
  int32_t i0 = 0;
  while (i0 < TailleMaxSignal && i0 * pas < 1) ++i0;
  if (i0 >= TailleMaxSignal) return;  // no bin at 1 Hz or above

  double A = 0;
  int32_t fp = 0;
  for (int32_t i = i0; i < TailleMaxSignal && i * pas <= 100; ++i) {
    const double m = ComplexModulus(DFT[static_cast<size_t>(i)]);
    if (m > A) {
      A = m;
      fp = Round(i * pas);
    }
  }
  const bool pic = A > 0;
  if (A == 0) A = 1;

  canvas.MoveTo(20, yb - Hauteur(ComplexModulus(DFT[static_cast<size_t>(i0)]) * Hf / A));
  for (int32_t m = i0 + 1; m < TailleMaxSignal && m * pas <= 100; ++m)
    canvas.LineTo(20 + Round(m * pas * 1.6), yb - Hauteur(ComplexModulus(DFT[static_cast<size_t>(m)]) * Hf / A));

  if (pic) canvas.TextOut(20 + Round(1.6 * fp), PositionY - h - 10, IntToStr(fp) + " Hz");
}

void DessineSignalavecFFT(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t W = canvas.Width(), H = canvas.Height();
  const int32_t Y = Round(H / 8.0);
  const double acoustique = EchelleAcoustique();
  const double sol =
      EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});

  struct Rangee {
    const TableauTransformeeFourrier& dft;
    const TableauSignalsismique& voie;
    Couleur couleur;
    double echelle;
    Quantity kind;
  };
  const Rangee rangees[] = {{Etat.DFTAcoustique, Etat.VoieAcoustique, clRed, acoustique, Quantity::Pressure},
                            {Etat.DFTRadiale, Etat.VoieRadiale, clBlue, sol, Quantity::Velocity},
                            {Etat.DFTTransverse, Etat.VoieTransverse, clBlue, sol, Quantity::Velocity},
                            {Etat.DFTVerticale, Etat.VoieVerticale, clGreen, sol, Quantity::Velocity}};
  int32_t y = Y;
  for (const Rangee& r : rangees) {
    DessineAnalyseFFT(canvas, r.dft, r.couleur, y);
    DessineVoie(canvas, panneau, r.voie, r.couleur, 200, y, W - 200, Y - 20, r.echelle, r.kind);
    y += 2 * Y;
  }
}

}  // namespace gvx
