/*
 * Draws the browser's preview onto any Canvas. The canvas is cleared, then each channel is drawn
 * as a band. A band is a base line plus a polyline of samples, scaled so the given magnitude
 * reaches the band's height. The four bands are stacked at odd eighths of the canvas height, and
 * the three velocity channels share one scale.
 */
#include "browser/Preview.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/Round.h"
#include "records/PeakScan.h"

namespace gvx::preview {

void InitialisationCanvas(Canvas& c) {
  c.SetBrushColor(clWhite);
  c.FillRect(0, 0, c.Width(), c.Height());
  c.SetPenColor(clWhite);
}

void DessineVoieAffichee(Canvas& c, const TableauSignalsismique& Voie, int32_t N, Couleur couleur,
                         int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                         int32_t HauteurAffichage, double Echelle) {
  // Keeps N within the sample array, so a bad count can neither read past it nor go negative.
  N = std::clamp(N, 0, TailleMaxSignal);
  // A record without samples has no horizontal step: base line only.
  const double sx = N > 1 ? static_cast<double>(LargeurAffichage) / (N - 1)
                          : static_cast<double>(LargeurAffichage) / std::max(N, 1);
  if (Echelle == 0) Echelle = 1;
  const double sy = HauteurAffichage / Echelle;

  c.SetPenColor(clBlack);
  c.MoveTo(PositionX, PositionY);
  c.LineTo(PositionX + LargeurAffichage, PositionY);
  c.SetFontSize(8);
  c.SetPenColor(couleur);
  c.MoveTo(PositionX, PositionY);

  // Points are sent in fixed blocks of 1024, so a long record needs no buffer of its own size.
  constexpr int32_t kBloc = 1024;
  constexpr int64_t kLoin = int64_t{1} << 30;
  PointPixel points[kBloc];
  for (int32_t debut = 0; debut < N; debut += kBloc) {
    const int32_t n = std::min(kBloc, N - debut);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t i = debut + k;
      // Huge counts cannot overflow the position: it is only kept far off the strip.
      const int64_t y = int64_t{PositionY} - Round(Voie[static_cast<size_t>(i)] * sy);
      points[k] = {PositionX + Round(i * sx), static_cast<int32_t>(std::clamp<int64_t>(y, -kLoin, kLoin))};
    }
    c.PolyLineTo(points, n);
  }
}

void AfficheSignal(Canvas& c, const ApercuEnregistrement& a) {
  const int32_t N = a.NombreEchantillonsApercu;
  // The bands sit at PY, 3PY, 5PY and 7PY, each with PY−2 pixels either side, so they never
  // overlap; a height of 400 gives PY = 50 and a swing of 48.
  const int32_t PY = Round(c.Height() / 8.0);
  const int32_t HauteurAffichage = PY - 2;
  const int32_t LargeurAffichage = c.Width() - 20;
  constexpr int32_t PositionX = 30;

  // A floor of 15 counts keeps near-silent records from being blown up to full height.
  const double Ea = std::max(LargestMagnitude(a.ApercuAcoustique, N), 15);
  c.SetFontColor(clRed);
  c.TextOut(5, PY - 5, "Acc");
  DessineVoieAffichee(c, a.ApercuAcoustique, N, clRed, PositionX, PY, LargeurAffichage, HauteurAffichage, Ea);

  // One scale for all three velocity channels keeps their amplitudes comparable; it is at least 30
  // counts.
  int32_t Ev = 30;
  for (const auto* v : {&a.ApercuRadiale, &a.ApercuTransverse, &a.ApercuVerticale})
    Ev = std::max(Ev, LargestMagnitude(*v, N));

  c.SetFontColor(clBlue);
  c.TextOut(5, 3 * PY - 5, "Rad");
  DessineVoieAffichee(c, a.ApercuRadiale, N, clBlue, PositionX, 3 * PY, LargeurAffichage, HauteurAffichage, Ev);
  c.TextOut(5, 5 * PY - 5, "Tran");
  DessineVoieAffichee(c, a.ApercuTransverse, N, clBlue, PositionX, 5 * PY, LargeurAffichage, HauteurAffichage, Ev);
  c.SetFontColor(clGreen);
  c.TextOut(5, 7 * PY - 5, "Vert");
  DessineVoieAffichee(c, a.ApercuVerticale, N, clGreen, PositionX, 7 * PY, LargeurAffichage, HauteurAffichage, Ev);
  c.SetFontColor(clBlack);
}

}  // namespace gvx::preview
