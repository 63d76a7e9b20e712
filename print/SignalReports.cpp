#include "print/SignalReports.h"

#include <cmath>
#include <string>
#include <vector>

#include "analyses/Peaks.h"
#include "common/Fixed.h"
#include "print/ImpressionSignal.h"
#include "print/PageSetup.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"
#include "views/Scales.h"
#include "views/ViewKinds.h"

namespace gvx {

namespace {

// One row of a comparison report: recorded channel left, derived channel right.
struct Rangee {
  double y;  // zero line, cm
  const TableauSignalsismique& brute;
  const TableauSignalsismique* derivee;  // none: the left box only
  Couleur couleur;
  double echelleBrute, echelleDerivee;
  Quantity kindBrute;
  Quantity kindDerivee;
};

// A report line of the middle box: its height in cm and its text.
struct Ligne {
  double y;
  std::string texte;
};

// The channel line of a derived channel: title, peak in the report's unit
// (counts * CoefVitesse * 0.254 / diviseur), frequency.
std::string LigneVoie(const char* titre, const TableauSignalsismique& voie, int D, const char* unite,
                      double diviseur = 1) {
  return titre + fixed(MmPerSecond(ValeurMax(voie), Etat.CoefVitesse) / diviseur, 4, D) + unite +
         fixed(FrequenceduMax(voie) / 10.0, 4, 1) + " Hz";
}

// The shared layout of the comparison reports: report lines at 10.5 cm, then
// the rows, left box from 1.25 cm and right box from 10.75 cm, both 9 cm long.
// The page is cut in two at 10.5 cm: each box's labels stay on its side.
void ImprimeComparaison(PrintJob& imprimante, TextesPanneau& panneau, const std::vector<Ligne>& lignes,
                        const std::vector<Rangee>& rangees, double hauteur) {
  ImprimePage(imprimante, panneau, [&](Canvas& c, const PageScale& page) {
    for (const Ligne& l : lignes) c.TextOut(page.X(10.5), page.Y(l.y), l.texte);
    const int32_t largeur = page.X(9), h = page.Y(hauteur);
    const LabelColumn gauche = ColumnBetween(page, 1, 10.5), droite = ColumnBetween(page, 10.5, 20);
    for (const Rangee& r : rangees) {
      ImpressionSignal(c, page, panneau, r.brute, r.couleur, page.X(1.25), page.Y(r.y), largeur, h, r.echelleBrute,
                       r.kindBrute, gauche);
      if (r.derivee)
        ImpressionSignal(c, page, panneau, *r.derivee, r.couleur, page.X(10.75), page.Y(r.y), largeur, h,
                         r.echelleDerivee, r.kindDerivee, droite);
    }
  });
}

// The report lines of a two-column kind's derived channels, radial to
// vertical at 7.2, 7.9 and 8.6 cm: each title, then the peak in the report's
// unit (mm/s divided by `divisor`) with `decimals` decimals.
struct DerivedLines {
  const char* titles[3];
  int decimals;
  const char* unit;
  double divisor = 1;
};

// A two-column report of the view kinds' table: `headings`, the lines of the
// kind's derived channels, then three rows of recorded channel left and
// derived channel right, at the columns' scales the screen uses too.
void PrintTwoColumns(PrintJob& imprimante, TextesPanneau& panneau, int32_t kind, std::vector<Ligne> headings,
                     const DerivedLines& lines) {
  const ViewKind& v = *FindViewKind(kind);
  const ColumnScales scales = TwoColumnScales(v);
  const TableauSignalsismique* const recorded[3] = {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale};
  const Couleur colours[3] = {clBlue, clBlue, clGreen};
  const double lineY[3] = {7.2, 7.9, 8.6}, rowY[3] = {12.5, 18.5, 24.5};  // cm
  std::vector<Rangee> rows;
  for (size_t i = 0; i < 3; ++i) {
    const TableauSignalsismique& derived = Etat.*v.derived[i];
    headings.push_back({lineY[i], LigneVoie(lines.titles[i], derived, lines.decimals, lines.unit, lines.divisor)});
    rows.push_back({rowY[i], *recorded[i], &derived, colours[i], scales.left, scales.right, Quantity::Velocity,
                    v.quantity});
  }
  ImprimeComparaison(imprimante, panneau, headings, rows, 2.75);
}

// Velocity amplitude over the channels: at least the count of 0.5 mm/s.
double EchelleVitesse(std::initializer_list<const TableauSignalsismique*> voies) {
  return EchelleCommune(CompteVitesse(0.5), voies);
}

}  // namespace

void ImprimeSignal(PrintJob& imprimante, TextesPanneau& panneau) {
  const bool mg = Etat.NumeroAppareil == 106;  // accelerometer: ground channels in mg
  const double acoustique = EchelleAcoustique();
  const double sol = EchelleCommune(mg ? CompteMg(10) : CompteVitesse(0.5),
                                    {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  const Quantity Q = mg ? Quantity::Acceleration106 : Quantity::Velocity;
  ImprimePage(imprimante, panneau, [&](Canvas& c, const PageScale& page) {
    c.SetFontSize(7);
    const int32_t x = page.X(2), largeur = page.X(17.5), h = page.Y(2), xNom = page.X(1.2);
    c.SetFontColor(clRed);
    c.TextOut(xNom, page.Y(11.5), "Acc");
    ImpressionSignal(c, page, panneau, Etat.VoieAcoustique, clRed, x, page.Y(11.75), largeur, h, acoustique, Quantity::Pressure);
    c.SetFontColor(clBlue);
    c.TextOut(xNom, page.Y(16.0), "Rad");
    ImpressionSignal(c, page, panneau, Etat.VoieRadiale, clBlue, x, page.Y(16.25), largeur, h, sol, Q);
    c.TextOut(xNom, page.Y(20.5), "Tran");
    ImpressionSignal(c, page, panneau, Etat.VoieTransverse, clBlue, x, page.Y(20.75), largeur, h, sol, Q);
    c.SetFontColor(clGreen);
    c.TextOut(xNom, page.Y(25.0), "Vert");
    ImpressionSignal(c, page, panneau, Etat.VoieVerticale, clGreen, x, page.Y(25.25), largeur, h, sol, Q);
    c.SetFontColor(clBlack);
  });
}

void ImprimeValeurponderee(PrintJob& imprimante, TextesPanneau& panneau) {
  auto& e = Etat;
  const double acoustique = EchelleCommune(15, {&e.VoieAcoustique, &e.VoiePondereeAcoustique});
  const double sol = EchelleVitesse({&e.VoieRadiale, &e.VoiePondereeRadiale, &e.VoieTransverse,
                                     &e.VoiePondereeTransverse, &e.VoieVerticale, &e.VoiePondereeVerticale});
  // Levels in dB only for equipment whose acoustic factor is 1: only then is
  // the weighted acoustic channel printed.
  const bool dB = e.CoefAcoustique == 1.0;
  std::vector<Ligne> lignes = {{5.8, "Weighting following French Regulation 22/09/94"}};
  if (dB) {
    const int32_t P = ValeurMax(e.VoiePondereeAcoustique);
    const double L = DecibelsOr(P, kNoPressureShows0dB);
    lignes.push_back({6.5, "Acoustique weighted : " + fixed(L, 4, 0) + " dBa à " +
                               fixed(FrequenceduMax(e.VoiePondereeAcoustique) / 10.0, 4, 1) + " Hz"});
  }
  lignes.push_back({7.2, LigneVoie("Radial weighted : ", e.VoiePondereeRadiale, 1, " mm/s à ")});
  lignes.push_back({7.9, LigneVoie("Transverse weighted : ", e.VoiePondereeTransverse, 1, " mm/s à ")});
  lignes.push_back({8.6, LigneVoie("Verticale weighted : ", e.VoiePondereeVerticale, 1, " mm/s à ")});
  const std::vector<Rangee> rangees = {
      {11.75, e.VoieAcoustique, dB ? &e.VoiePondereeAcoustique : nullptr, clRed, acoustique, acoustique, Quantity::Pressure,
       Quantity::WeightedPressure},
      {16.25, e.VoieRadiale, &e.VoiePondereeRadiale, clBlue, sol, sol, Quantity::Velocity, Quantity::Velocity},
      {20.75, e.VoieTransverse, &e.VoiePondereeTransverse, clBlue, sol, sol, Quantity::Velocity, Quantity::Velocity},
      {25.25, e.VoieVerticale, &e.VoiePondereeVerticale, clGreen, sol, sol, Quantity::Velocity, Quantity::Velocity}};
  ImprimeComparaison(imprimante, panneau, lignes, rangees, 2);
}

void Imprimesignalfiltre(PrintJob& imprimante, TextesPanneau& panneau) {
  PrintTwoColumns(imprimante, panneau, VueFiltree,
                  {{6.5, "Signal filtered between " + panneau.EdtFinf + " and " + panneau.EdtFsup + " Hz"}},
                  {{"Radial filtered : ", "Transverse filtered : ", "Verticale filtered : "}, 1, " mm/s at "});
}

void ImprimeAcceleration(PrintJob& imprimante, TextesPanneau& panneau) {
  // The accelerations are counts of mm/s2; the lines write m/s2.
  PrintTwoColumns(imprimante, panneau, VueAcceleration, {},
                  {{"Radial Acceleration : ", "Transverse Acceleration : ", "Vertical Acceleration : "},
                   3,
                   " m/s2 at ",
                   1000});
}

void ImprimeDeplacement(PrintJob& imprimante, TextesPanneau& panneau) {
  PrintTwoColumns(imprimante, panneau, VueDeplacement, {},
                  {{"Radial Displacement : ", "Transverse Displacement : ", "Vertical Displacement : "},
                   0,
                   " microns at "});
}

void ImprimesignalSimule(PrintJob& imprimante, TextesPanneau& panneau) {
  PrintTwoColumns(imprimante, panneau, VueSimulee, {},
                  {{"Radial Simulated Velocity : ", "Transverse Simulated Velocity : ",
                    "Verticale Simulated Velocity : "},
                   1,
                   " mm/s at "});
}

}  // namespace gvx
