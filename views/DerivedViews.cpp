/*
 * Draws the two-column derived-signal views from Etat's arrays through DessineVoie. The weighted
 * view lays out its own rows: the acoustic pair on top, and one common scale for all six ground
 * traces below it. The filtered, acceleration, displacement and simulated views go through
 * DrawTwoColumns instead. It takes the derived arrays, the column scales and the right column's
 * quantity from the view kind's table, then hands three rows to ThreeRows. Every view first clears
 * the canvas.
 */
#include "views/DerivedViews.h"

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"
#include "views/ViewKinds.h"

namespace gvx {

namespace {

// One row of the two-column layout.
struct Row {
  // These references bind to Etat's arrays, so a Row is only used while drawing.
  const TableauSignalsismique& gauche;
  const TableauSignalsismique& droite;
  Couleur couleur;
};

// Three rows at Y, 3Y, 5Y (Y = H/6), left traces from x = 10, right ones from a + 10.
void ThreeRows(Canvas& canvas, TextesPanneau& panneau, const Row (&rows)[3], double echelleGauche,
                  double echelleDroite, Quantity kindDroite) {
  // `a` is half the width, and each trace spans a - 20 pixels, 10 in from its column's edges. With
  // an 800x600 canvas: a = 400, so the left traces run from x = 10 to 390 and the right ones from
  // 410 to 790; Y = 100, so the rows sit at 100, 300 and 500, each 80 pixels high.
  const int32_t a = Round(canvas.Width() / 2.0);
  const int32_t Y = Round(canvas.Height() / 6.0);
  int32_t y = Y;
  for (const Row& r : rows) {
    // The left column always holds the recorded channel, labelled as a velocity.
    DessineVoie(canvas, panneau, r.gauche, r.couleur, 10, y, a - 20, Y - 20, echelleGauche, Quantity::Velocity);
    DessineVoie(canvas, panneau, r.droite, r.couleur, a + 10, y, a - 20, Y - 20, echelleDroite, kindDroite);
    y += 2 * Y;
  }
}

}  // namespace

void AfficheValeurponderee(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t a = Round(canvas.Width() / 2.0);
  // Y is an eighth of the height here because this view has four rows: the acoustic pair at Y,
  // then the ground rows at 3Y, 5Y and 7Y.
  const int32_t Y = Round(canvas.Height() / 8.0);
  const double acoustique = AcousticScale();
  DessineVoie(canvas, panneau, Etat.VoieAcoustique, clRed, 10, Y, a - 20, Y - 20, acoustique, Quantity::Pressure);
  // The weighted acoustic trace is shown only for equipment whose factor is 1 (levels in dB).
  if (Etat.CoefAcoustique == 1.0)
    DessineVoie(canvas, panneau, Etat.VoiePondereeAcoustique, clRed, a + 10, Y, a - 20, Y - 20, acoustique,
                Quantity::WeightedPressure);

  // A single scale serves both columns of all three ground rows, so raw and weighted traces can be
  // compared at a glance.
  const double sol = CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoiePondereeRadiale,
                                                         &Etat.VoieTransverse, &Etat.VoiePondereeTransverse,
                                                         &Etat.VoieVerticale, &Etat.VoiePondereeVerticale});
  const Row rows[] = {{Etat.VoieRadiale, Etat.VoiePondereeRadiale, clBlue},
                            {Etat.VoieTransverse, Etat.VoiePondereeTransverse, clBlue},
                            {Etat.VoieVerticale, Etat.VoiePondereeVerticale, clGreen}};
  int32_t y = 3 * Y;
  for (const Row& r : rows) {
    DessineVoie(canvas, panneau, r.gauche, r.couleur, 10, y, a - 20, Y - 20, sol, Quantity::Velocity);
    DessineVoie(canvas, panneau, r.droite, r.couleur, a + 10, y, a - 20, Y - 20, sol, Quantity::Velocity);
    y += 2 * Y;
  }
}

namespace {

// The two-column views read their arrays, floor and label from the view kinds' table.
void DrawTwoColumns(Canvas& canvas, TextesPanneau& panneau, const ViewKind& v) {
  InitialisationCanvas(canvas);
  // Pointers to members of Etat select which stored arrays this view kind derives.
  const TableauSignalsismique& R = Etat.*v.derived[0];
  const TableauSignalsismique& T = Etat.*v.derived[1];
  const TableauSignalsismique& V = Etat.*v.derived[2];
  const ColumnScales scales = TwoColumnScales(v);
  const Row rows[3] = {{Etat.VoieRadiale, R, clBlue}, {Etat.VoieTransverse, T, clBlue},
                             {Etat.VoieVerticale, V, clGreen}};
  ThreeRows(canvas, panneau, rows, scales.left, scales.right, v.quantity);
}

}  // namespace

void Affichesignalfiltre(Canvas& canvas, TextesPanneau& panneau) {
  // The four wrappers differ only in the view kind they look up.
  DrawTwoColumns(canvas, panneau, *FindViewKind(VueFiltree));
}

void AfficheAcceleration(Canvas& canvas, TextesPanneau& panneau) {
  DrawTwoColumns(canvas, panneau, *FindViewKind(VueAcceleration));
}

void AfficheDeplacement(Canvas& canvas, TextesPanneau& panneau) {
  DrawTwoColumns(canvas, panneau, *FindViewKind(VueDeplacement));
}

void AffichesignalSimule(Canvas& canvas, TextesPanneau& panneau) {
  DrawTwoColumns(canvas, panneau, *FindViewKind(VueSimulee));
}

}  // namespace gvx
