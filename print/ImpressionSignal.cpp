#include "print/ImpressionSignal.h"

#include <algorithm>
#include <cmath>

#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "print/PageSetup.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"
#include "views/DessineVoie.h"

namespace gvx {

namespace {

// Positions far off the page are pinned here, so that a sample far beyond the
// scale cannot overflow the integer sums; what shows on the page is the same.
constexpr int64_t kLimite = int64_t{1} << 24;

int32_t Point(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kLimite, kLimite)); }

// Label text of the peak, or empty when the kind of data has no label.
std::string TexteEtiquette(Quantity kind, int32_t v, int64_t max, double temps) {
  const std::string T = fixed(temps, 5, 3);
  const double pic = static_cast<double>(max);
  const double valeur = static_cast<double>(v);
  switch (kind) {
    case Quantity::Pressure:
    case Quantity::WeightedPressure:
      // max is above 0 here: the label is only written for a trace that moves.
      if (Etat.CoefAcoustique != 1.0) return "Pmax : " + fixed(KiloPascals(pic, Etat.CoefAcoustique), 4, 2) + " kPa at T " + T;
      return "Pmax : " + fixed(Decibels(pic), 4, 0) + (kind == Quantity::Pressure ? " dB at T " : " dBA at T ") + T;
    case Quantity::Velocity: return "Vmax : " + fixed(MmPerSecond(valeur, Etat.CoefVitesse), 4, 1) + " mm/s à T " + T;
    case Quantity::Displacement:
      return "Dmax : " + fixed(MmPerSecond(valeur, Etat.CoefVitesse), 4, 0) + " microns à T " + T;
    // Acceleration counts times CoefVitesse * 0.254 are mm/s2: the page writes m/s2.
    case Quantity::Acceleration:
      return "Amax : " + fixed(MmPerSecond(valeur, Etat.CoefVitesse) / 1000.0, 4, 3) + " m/s2 à T " + T;
    case Quantity::Acceleration106:
      return "Amax : " + fixed(Milligals(valeur, Etat.CoefVitesse), 4, 1) + " mg à T " + T;
    case Quantity::None: break;
  }
  return {};
}

}  // namespace

LabelColumn FrameColumn() { return ColumnBetween(1, 20); }

LabelColumn ColumnBetween(double gauche, double droite) {
  // The frame's pen (a quarter of a millimetre) is the gap left to a line or to the next column.
  const int32_t trait = PointsX(0.025);
  return {PointsX(gauche) + trait, PointsX(droite) - trait};
}

int32_t InsideColumn(int32_t x, int32_t largeur, const LabelColumn& colonne) {
  const int64_t fin = static_cast<int64_t>(colonne.right) - std::max(largeur, 0);
  return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(x, fin), colonne.left));
}

void ImpressionSignal(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                      int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                      double Echelle, Quantity DonneeAffichee, const LabelColumn& colonne) {
  const double tmin = LitTempsPanneau(panneau.EdtTmin, "Time window start");
  const double tmax = LitTempsPanneau(panneau.EdtTmax, "Time window end");
  const int32_t Fe = Etat.FrequenceEchantillonnage;
  if (Fe <= 0) throw Error("The sampling rate is 0 samples per second: there is no record to print");
  const int64_t N = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  if (N == 0) throw Error("The record has no samples: its traces cannot be printed");

  // Round saturates, so a huge time lands past either end and is corrected like any other.
  int64_t debut = Round(tmin * Fe);
  if (debut < 0) {
    debut = 0;
    panneau.EdtTmin = fixed(0, 3, 5);
  }
  int64_t fin = Round(tmax * Fe);
  if (fin > N - 1) {
    fin = N - 1;
    panneau.EdtTmax = fixed(static_cast<double>(N - 1) / Fe, 3, 5);
  }
  double pasX;
  if (fin - debut >= 1) {
    pasX = static_cast<double>(LargeurAffichage) / static_cast<double>(fin - debut);
  } else {
    pasX = static_cast<double>(LargeurAffichage) / static_cast<double>(N);
    debut = 0;
    fin = N - 1;
  }
  // A zero (or nonsensical) full scale draws flat instead of dividing by zero.
  const double pasY = Echelle > 0 && std::isfinite(Echelle) ? HauteurAffichage / Echelle : 0.0;

  const int64_t px = PositionX, py = PositionY;
  auto X = [&](int64_t i) { return Point(px + Round64(static_cast<double>(i - debut) * pasX)); };
  // Bounded before rounding, so the sums stay far from overflow.
  auto H = [&](int32_t v) { return Round64(std::clamp(v * pasY, -1e12, 1e12)); };

  canvas.SetPenColor(clBlack);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(5);
  canvas.MoveTo(PositionX, PositionY);
  canvas.LineTo(Point(px + LargeurAffichage), PositionY);
  const int32_t yLabel = Point(py - PointsY(0.4));
  // The time labels overhang the axis's ends; near a column's edge they are moved in.
  auto etiquette = [&](int64_t x, int32_t y, const std::string& texte) {
    canvas.TextOut(InsideColumn(Point(x), canvas.TextWidth(texte), colonne), y, texte);
  };
  etiquette(px - PointsX(0.2), yLabel, fixed(static_cast<double>(debut) / Fe, 4, 1) + " s");
  etiquette(px + LargeurAffichage - PointsX(0.2), yLabel, fixed(static_cast<double>(fin) / Fe, 4, 1) + " s");

  // Ticks every half second, on multiples of the spacing counted from sample 0.
  const int64_t pas = Round(Fe / 2.0);
  const int32_t tic = PointsY(0.05);
  if (pas >= 1) {
    for (int64_t t = (debut + pas - 1) / pas * pas; t <= fin; t += pas) {
      const int32_t x = X(t);
      canvas.MoveTo(x, PositionY);
      canvas.LineTo(x, Point(py + tic));
      canvas.LineTo(x, Point(py - tic));
    }
  }

  canvas.SetPenColor(couleur);
  canvas.MoveTo(PositionX, PositionY);
  int64_t max = 0, imax = 0;
  // Points go to the canvas in blocks rather than one call per sample.
  constexpr int32_t kBloc = 1024;
  PointPixel bloc[kBloc];
  int32_t n = 0;
  for (int64_t i = debut; i <= fin; ++i) {
    const int32_t v = Voie[static_cast<size_t>(i)];
    bloc[n++] = {X(i), Point(py - H(v))};
    if (n == kBloc) {
      canvas.PolyLineTo(bloc, n);
      n = 0;
    }
    const int64_t a = std::abs(static_cast<int64_t>(v));
    if (a > max) {
      max = a;
      imax = i;
    }
  }
  canvas.PolyLineTo(bloc, n);

  canvas.SetFontSize(7);
  if (max == 0) return;
  const std::string texte = TexteEtiquette(DonneeAffichee, Voie[static_cast<size_t>(imax)], max,
                                           static_cast<double>(imax) / Fe);
  if (texte.empty()) return;
  const int32_t v = Voie[static_cast<size_t>(imax)];
  const int64_t h = H(v);
  const int64_t y = v > 0 ? py - h - PointsY(0.5) : py - h + PointsY(0.2);
  etiquette(X(imax) - PointsX(2.0), Point(y), texte);
}

}  // namespace gvx
