#include "views/VelocityFrequencyView.h"

#include <cmath>
#include <string>

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"

namespace gvx {

namespace {

// Axes of one plot: x of a frequency, y of a velocity (ticks and curve forms).
struct Axes {
  int32_t PositionY;
  double r;   // pixels for three decades
  int32_t h;  // half height

  static int32_t xf(double f) { return 20 + Round(std::log(f) * 160 / std::log(100.0)); }
  int32_t yt(double v) const { return PositionY + h - Round(std::log(10 * v) * r / std::log(1000.0)); }
  int32_t yc(double v) const {
    return PositionY + Round(std::log(0.1) * r / std::log(1000.0) + r / 2) - Round(std::log(v) * r / std::log(1000.0));
  }
  // A point the plot can place: positive velocity, frequency above 0, pixels in range.
  bool Placable(double f, double v) const {
    return f > 0 && v > 0 && RoundFits(std::log(f) * 160 / std::log(100.0)) &&
           RoundFits(std::log(v) * r / std::log(1000.0));
  }
};

}  // namespace

void DessineTableauVitesseFrequence(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur,
                                    int32_t PositionY) {
  const double r = canvas.Height() / 3.0 - 40;
  const Axes a{PositionY, r, Round(r / 2)};
  const int32_t h = a.h;
  const int32_t yb = PositionY + h;

  canvas.SetPenColor(clBlack);
  canvas.MoveTo(20, yb);
  canvas.LineTo(20, PositionY - h);
  canvas.MoveTo(20, yb);
  canvas.LineTo(180, yb);

  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = 2; k <= 10; ++k) {
      const int32_t x = Axes::xf(k * decade);
      canvas.MoveTo(x, yb);
      canvas.LineTo(x, yb - 5);
    }
  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = (decade == 1 ? 1 : 2); k <= 10; ++k) {
      const int32_t y = a.yt(k * decade);
      canvas.MoveTo(15, y);
      canvas.LineTo(20, y);
    }

  canvas.SetFontSize(5);
  canvas.TextOut(22, yb - 10, "1 Hz");
  canvas.TextOut(Axes::xf(5), yb - 10, "5 Hz");
  canvas.TextOut(Axes::xf(30), yb - 10, "30 Hz");
  canvas.TextOut(180, yb - 10, "100 Hz");
  canvas.TextOut(5, yb + 5, "0.1 mm/s");
  canvas.TextOut(5, a.yt(2) - 5, "2 mm/s");
  canvas.TextOut(5, a.yt(10) - 5, "10 mm/s");
  canvas.TextOut(5, a.yt(33) - 5, "33 mm/s");
  canvas.TextOut(5, PositionY - h - 5, "100 mm/s");

  // Limit curve: the points up to the first of frequency 0.
  const auto& lim = Etat.CourbeReglementaire;
  if (lim[0].first != 0 && a.Placable(lim[0].first, lim[0].second)) {
    canvas.MoveTo(Axes::xf(lim[0].first), a.yc(lim[0].second));
    for (int32_t k = 1; k < TailleCourbeVF && lim[static_cast<size_t>(k)].first != 0; ++k) {
      const auto [f, v] = lim[static_cast<size_t>(k)];
      if (a.Placable(f, v)) canvas.LineTo(Axes::xf(f), a.yc(v));
    }
  }

  canvas.SetPenColor(couleur);
  for (int32_t k = 0; k < TailleCourbeVF && TableauVF[static_cast<size_t>(k)].first != 0; ++k) {
    const auto [f, v] = TableauVF[static_cast<size_t>(k)];
    if (f > 100 || !a.Placable(f, v)) continue;
    const int32_t x = Axes::xf(f), y = a.yc(v);
    canvas.Rectangle(x - 2, y - 2, x + 2, y + 2);
  }
}

void DessineSignalCourbeVitesseFrequence(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t W = canvas.Width(), H = canvas.Height();
  const int32_t Y = Round(H / 6.0);
  const double echelle =
      EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});

  struct Rangee {
    const TableauCourbeVitesseFrequence& table;
    const TableauSignalsismique& voie;
    Couleur couleur;
    int32_t y;
  };
  const Rangee rangees[] = {{Etat.CourbeVFRadiale, Etat.VoieRadiale, clBlue, Y},
                            {Etat.CourbeVFTransverse, Etat.VoieTransverse, clBlue, 3 * Y},
                            {Etat.CourbeVFVerticale, Etat.VoieVerticale, clGreen, 5 * Y}};
  for (const Rangee& r : rangees) {
    DessineTableauVitesseFrequence(canvas, r.table, r.couleur, r.y);
    DessineVoie(canvas, panneau, r.voie, r.couleur, 200, r.y, W - 200, Y - 20, echelle, Quantity::Velocity);
  }
}

}  // namespace gvx
