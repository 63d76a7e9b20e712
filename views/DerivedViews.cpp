#include "views/DerivedViews.h"

#include "common/Round.h"
#include "records/AnalysisState.h"
#include "views/DessineVoie.h"
#include "views/Scales.h"

namespace gvx {

namespace {

// One row of the two-column layout.
struct Rangee {
  const TableauSignalsismique& gauche;
  const TableauSignalsismique& droite;
  Couleur couleur;
};

// Three rows at Y, 3Y, 5Y (Y = H/6), left traces from x = 10, right ones from a + 10.
void TroisRangees(Canvas& canvas, TextesPanneau& panneau, const Rangee (&rangees)[3], double echelleGauche,
                  double echelleDroite, Quantity kindDroite) {
  const int32_t a = Round(canvas.Width() / 2.0);
  const int32_t Y = Round(canvas.Height() / 6.0);
  int32_t y = Y;
  for (const Rangee& r : rangees) {
    DessineVoie(canvas, panneau, r.gauche, r.couleur, 10, y, a - 20, Y - 20, echelleGauche, Quantity::Velocity);
    DessineVoie(canvas, panneau, r.droite, r.couleur, a + 10, y, a - 20, Y - 20, echelleDroite, kindDroite);
    y += 2 * Y;
  }
}

// Scale of the recorded ground channels: at least the count of 0.5 mm/s.
double EchelleEnregistree() {
  return EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
}

}  // namespace

void AfficheValeurponderee(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const int32_t a = Round(canvas.Width() / 2.0);
  const int32_t Y = Round(canvas.Height() / 8.0);
  const double acoustique = EchelleAcoustique();
  DessineVoie(canvas, panneau, Etat.VoieAcoustique, clRed, 10, Y, a - 20, Y - 20, acoustique, Quantity::Pressure);
  // The weighted acoustic trace is shown only for equipment whose factor is 1 (levels in dB).
  if (Etat.CoefAcoustique == 1.0)
    DessineVoie(canvas, panneau, Etat.VoiePondereeAcoustique, clRed, a + 10, Y, a - 20, Y - 20, acoustique,
                Quantity::WeightedPressure);

  const double sol = EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoiePondereeRadiale,
                                                         &Etat.VoieTransverse, &Etat.VoiePondereeTransverse,
                                                         &Etat.VoieVerticale, &Etat.VoiePondereeVerticale});
  const Rangee rangees[] = {{Etat.VoieRadiale, Etat.VoiePondereeRadiale, clBlue},
                            {Etat.VoieTransverse, Etat.VoiePondereeTransverse, clBlue},
                            {Etat.VoieVerticale, Etat.VoiePondereeVerticale, clGreen}};
  int32_t y = 3 * Y;
  for (const Rangee& r : rangees) {
    DessineVoie(canvas, panneau, r.gauche, r.couleur, 10, y, a - 20, Y - 20, sol, Quantity::Velocity);
    DessineVoie(canvas, panneau, r.droite, r.couleur, a + 10, y, a - 20, Y - 20, sol, Quantity::Velocity);
    y += 2 * Y;
  }
}

void Affichesignalfiltre(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const double e = EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieFiltreeRadiale,
                                                       &Etat.VoieTransverse, &Etat.VoieFiltreeTransverse,
                                                       &Etat.VoieVerticale, &Etat.VoieFiltreeVerticale});
  const Rangee rangees[3] = {{Etat.VoieRadiale, Etat.VoieFiltreeRadiale, clBlue},
                             {Etat.VoieTransverse, Etat.VoieFiltreeTransverse, clBlue},
                             {Etat.VoieVerticale, Etat.VoieFiltreeVerticale, clGreen}};
  TroisRangees(canvas, panneau, rangees, e, e, Quantity::Velocity);
}

void AfficheAcceleration(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const double gauche = EchelleEnregistree();
  const double droite = EchelleCommune(
      CompteVitesse(50), {&Etat.AccelerationRadiale, &Etat.AccelerationTransverse, &Etat.AccelerationVerticale});
  const Rangee rangees[3] = {{Etat.VoieRadiale, Etat.AccelerationRadiale, clBlue},
                             {Etat.VoieTransverse, Etat.AccelerationTransverse, clBlue},
                             {Etat.VoieVerticale, Etat.AccelerationVerticale, clGreen}};
  TroisRangees(canvas, panneau, rangees, gauche, droite, Quantity::Acceleration);
}

void AfficheDeplacement(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const double gauche = EchelleEnregistree();
  const double droite = EchelleCommune(
      CompteVitesse(10), {&Etat.DeplacementRadial, &Etat.DeplacementTransverse, &Etat.DeplacementVertical});
  const Rangee rangees[3] = {{Etat.VoieRadiale, Etat.DeplacementRadial, clBlue},
                             {Etat.VoieTransverse, Etat.DeplacementTransverse, clBlue},
                             {Etat.VoieVerticale, Etat.DeplacementVertical, clGreen}};
  TroisRangees(canvas, panneau, rangees, gauche, droite, Quantity::Displacement);
}

void AffichesignalSimule(Canvas& canvas, TextesPanneau& panneau) {
  InitialisationCanvas(canvas);
  const double e = EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieSimuleeRadiale,
                                                       &Etat.VoieTransverse, &Etat.VoieSimuleeTransverse,
                                                       &Etat.VoieVerticale, &Etat.VoieSimuleeVerticale});
  const Rangee rangees[3] = {{Etat.VoieRadiale, Etat.VoieSimuleeRadiale, clBlue},
                             {Etat.VoieTransverse, Etat.VoieSimuleeTransverse, clBlue},
                             {Etat.VoieVerticale, Etat.VoieSimuleeVerticale, clGreen}};
  TroisRangees(canvas, panneau, rangees, e, e, Quantity::Velocity);
}

}  // namespace gvx
