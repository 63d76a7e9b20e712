/*
 * Draws log-log velocity-frequency charts. ScreenChart gives the screen layout. DrawChart paints
 * one chart: the shared limit curve Etat.CourbeReglementaire in black and a channel's points in
 * its colour. DessineSignalCourbeVitesseFrequence stacks three charts, each beside its channel's
 * trace. Frequency runs from 1 to 100 Hz across width, and velocity from 0.1 to 100 mm/s up
 * height. The curve and the point tables both end at the first later pair whose frequency is 0.
 */
#include "views/VelocityFrequencyView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"

namespace gvx {

ChartStyle ScreenChart(int32_t hauteur) {
  ChartStyle s{};
  s.x0 = 20;
  s.width = 160;
  s.xEnd = 180;
  // For example, a 900-pixel canvas gives 900 / 3 - 40 = 260 pixels for three decades.
  s.height = hauteur / 3.0 - 40;
  s.xTick = 5;
  s.yTickLeft = 15;
  s.hzRaise = 10;
  s.firstHzX = 22;
  s.lowMmX = 5;
  s.lowMmBelow = 5;
  s.mmX = 5;
  s.mmRaise = 5;
  s.squareX = s.squareY = 2;
  s.curveFromFirstPair = true;
  s.column = nullptr;
  return s;
}

void DrawChart(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur, int32_t PositionY,
               const ChartStyle& style) {
  const double W = style.width, H = style.height;
  const int32_t yb = PositionY + Round(H / 2);
  const int32_t haut = PositionY - Round(H / 2);
  // Positions far off any surface are pinned, so no rounding can overflow.
  auto Borne = [](double v) { return Round(std::clamp(v, -double{1 << 24}, double{1 << 24})); };
  // x0 is 1 Hz; with W = 160, 10 Hz lands at x0 + 80 and 100 Hz at x0 + 160.
  auto X = [&](double f) { return Borne(std::log(f) * W / std::log(100.0)) + style.x0; };
  // Height of a tick or label for velocity v above the frequency axis.
  auto Hauteur = [&](double v) { return Round(std::log(v / 0.1) * H / std::log(1000.0)); };
  // The plotted point of a pair, as the limit curve and the points place it.
  auto Y = [&](double v) {
    // This equals yb - Hauteur(v) up to rounding, since log(v / 0.1) = log v - log 0.1. So 0.1
    // mm/s sits on the axis and 100 mm/s sits at the top. Unlike Hauteur, its log term is pinned
    // by Borne, so v near 0 or huge stays in range.
    return PositionY + Round(std::log(0.1) * H / std::log(1000.0) + H / 2) - Borne(std::log(v) * H / std::log(1000.0));
  };
  // Pairs with a logarithm only: frequency and velocity above 0.
  auto Placable = [](double f, double v) { return f > 0 && v > 0 && std::isfinite(f) && std::isfinite(v); };
  auto Label = [&](int32_t x, int32_t y, const char* texte) {
    if (style.column) x = InsideColumn(x, canvas.TextWidth(texte), *style.column);
    canvas.TextOut(x, y, texte);
  };

  canvas.SetPenColor(clBlack);
  canvas.MoveTo(style.x0, yb);
  canvas.LineTo(style.x0, haut);
  canvas.MoveTo(style.x0, yb);
  canvas.LineTo(style.xEnd, yb);
  // The frequency ticks are 2..10 Hz and then 20..100 Hz; decade takes only the values 1 and 10.
  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = 2; k <= 10; ++k) {
      const int32_t x = X(k * decade);
      canvas.MoveTo(x, yb);
      canvas.LineTo(x, yb - style.xTick);
    }
  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = decade == 1 ? 1 : 2; k <= 10; ++k) {
      const int32_t y = yb - Hauteur(k * decade);
      canvas.MoveTo(style.yTickLeft, y);
      canvas.LineTo(style.x0, y);
    }

  canvas.SetFontSize(5);
  const int32_t yHz = yb - style.hzRaise;
  Label(style.firstHzX, yHz, "1 Hz");
  Label(X(5), yHz, "5 Hz");
  Label(X(30), yHz, "30 Hz");
  // "100 Hz" is placed at xEnd rather than at X(100), which is x0 + width.
  Label(style.xEnd, yHz, "100 Hz");
  Label(style.lowMmX, yb + style.lowMmBelow, "0.1 mm/s");
  Label(style.mmX, yb - Hauteur(2) - style.mmRaise, "2 mm/s");
  Label(style.mmX, yb - Hauteur(10) - style.mmRaise, "10 mm/s");
  Label(style.mmX, yb - Hauteur(33) - style.mmRaise, "33 mm/s");
  Label(style.mmX, haut - style.mmRaise, "100 mm/s");

  // Limit curve: from pair 0 up to the first later pair of frequency 0.
  const auto& lim = Etat.CourbeReglementaire;
  // With curveFromFirstPair set, a first pair of frequency 0 or one that cannot be placed drops
  // the whole curve. Without it, such pairs are skipped and the line joins the next pair that can
  // be placed.
  const bool trace = !style.curveFromFirstPair || (lim[0].first != 0 && Placable(lim[0].first, lim[0].second));
  bool premier = true;
  // Pair 0 passes even with frequency 0, so the stop at frequency 0 applies only to later pairs.
  for (int32_t k = 0; trace && k < TailleCourbeVF && (k == 0 || lim[static_cast<size_t>(k)].first != 0); ++k) {
    const auto [f, v] = lim[static_cast<size_t>(k)];
    if (!Placable(f, v)) continue;
    if (premier)
      canvas.MoveTo(X(f), Y(v));
    else
      canvas.LineTo(X(f), Y(v));
    // The flag is only reached after a drawn pair, so the first placeable pair starts the path and
    // every later one extends it.
    premier = false;
  }

  canvas.SetPenColor(couleur);
  // The points stop at the first pair of frequency 0, including pair 0, so a table that starts
  // with 0 draws no squares.
  for (int32_t k = 0; k < TailleCourbeVF && TableauVF[static_cast<size_t>(k)].first != 0; ++k) {
    const auto [f, v] = TableauVF[static_cast<size_t>(k)];
    // Points above 100 Hz would fall past the axis end, so they are skipped.
    if (f > 100 || !Placable(f, v)) continue;
    const int32_t x = X(f), y = Y(v);
    // With the screen's squareX = squareY = 2, each point is a square 4 units wide around it.
    canvas.Rectangle(x - style.squareX, y - style.squareY, x + style.squareX, y + style.squareY);
  }
}

void DessineTableauVitesseFrequence(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur,
                                    int32_t PositionY) {
  DrawChart(canvas, TableauVF, couleur, PositionY, ScreenChart(canvas.Height()));
}

void DessineSignalCourbeVitesseFrequence(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t W = canvas.Width(), H = canvas.Height();
  // The three charts are centred at Y, 3Y and 5Y, a sixth of the height, so each gets a third of
  // the canvas.
  const int32_t Y = Round(H / 6.0);
  const double echelle =
      CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});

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
    // The traces use the same shared scale as the charts' channels and start at x = 200, right of
    // the chart's xEnd of 180.
    DessineVoie(canvas, panneau, r.voie, r.couleur, 200, r.y, W - 200, Y - 20, echelle, Quantity::Velocity);
  }
}

}  // namespace gvx
