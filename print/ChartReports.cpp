#include "print/ChartReports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "dsp/Complex.h"
#include "print/ImpressionSignal.h"
#include "print/PageSetup.h"
#include "records/AnalysisState.h"
#include "views/Scales.h"

namespace gvx {

namespace {

// Left ends of the traces beside the charts, cm.
constexpr double kVfTraceX = 7, kFftTraceX = 6;

// The column of a trace beside a chart begins where its start label stands;
// the chart's column ends a frame line's width before it.
LabelColumn TraceColumn(double x) { return {PointsX(x) - PointsX(0.2), FrameColumn().right}; }
LabelColumn ChartColumn(double xTrace) {
  return {FrameColumn().left, TraceColumn(xTrace).left - PointsX(0.025)};
}

constexpr const char* kVfTitle = "Frecuency Velocity Curve French Regulation 22/09/94";

// A chart label, moved inward only as far as needed to stay in its column.
void Label(Canvas& canvas, const LabelColumn& colonne, int32_t x, int32_t y, const std::string& texte) {
  canvas.TextOut(InsideColumn(x, canvas.TextWidth(texte), colonne), y, texte);
}

// Positions far off the page are pinned (see ImpressionSignal).
constexpr double kLimite = 1 << 24;
int32_t Borne(double v) { return Round(std::clamp(v, -kLimite, kLimite)); }

// Log-log axes of one velocity-frequency chart, in dots.
struct AxesVF {
  double W, H;  // width and height, whole dots taken as reals
  int32_t PositionY, x0, yb;

  int32_t x(double f) const { return Borne(std::log(f) * W / std::log(100.0)) + x0; }
  // Height of a tick or label for velocity v above the horizontal axis.
  int32_t hauteur(double v) const { return Round(std::log(v / 0.1) * H / std::log(1000.0)); }
  // The plotted point of a pair, as the limit curve and the points place it.
  int32_t y(double v) const {
    return PositionY + Round(std::log(0.1) * H / std::log(1000.0) + H / 2) - Borne(std::log(v) * H / std::log(1000.0));
  }
  // Pairs with a logarithm only: frequency and velocity above 0.
  static bool Placable(double f, double v) { return f > 0 && v > 0 && std::isfinite(f) && std::isfinite(v); }
};

}  // namespace

void ImprimeTableauVitesseFrequence(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur,
                                    int32_t PositionY) {
  const double W = PointsX(5.5), H = PointsY(5.5);
  const AxesVF a{W, H, PositionY, PointsX(1.25), PositionY + Round(H / 2)};
  const int32_t haut = PositionY - Round(H / 2);

  const LabelColumn colonne = ChartColumn(kVfTraceX);
  canvas.SetPenColor(clBlack);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  if (PositionY == PointsY(12.5))
    Label(canvas, colonne, PointsX(1.25), PointsY(12.0) - Round(H / 2), kVfTitle);

  canvas.MoveTo(a.x0, a.yb);
  canvas.LineTo(a.x0, haut);
  canvas.MoveTo(a.x0, a.yb);
  canvas.LineTo(PointsX(6.75), a.yb);
  const int32_t tic = PointsY(0.1);
  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = 2; k <= 10; ++k) {
      const int32_t x = a.x(k * decade);
      canvas.MoveTo(x, a.yb);
      canvas.LineTo(x, a.yb - tic);
    }
  for (int32_t decade = 1; decade <= 10; decade *= 10)
    for (int32_t k = decade == 1 ? 1 : 2; k <= 10; ++k) {
      const int32_t y = a.yb - a.hauteur(k * decade);
      canvas.MoveTo(PointsX(1.15), y);
      canvas.LineTo(a.x0, y);
    }

  canvas.SetPenColor(clBlack);
  canvas.SetFontSize(5);
  const int32_t yHz = a.yb - PointsY(0.3), xMm = PointsX(1.3), dessus = PointsY(0.1);
  Label(canvas, colonne, PointsX(1.3), yHz, "1 Hz");
  Label(canvas, colonne, a.x(5), yHz, "5 Hz");
  Label(canvas, colonne, a.x(30), yHz, "30 Hz");
  Label(canvas, colonne, PointsX(6.75), yHz, "100 Hz");
  Label(canvas, colonne, a.x0, a.yb + PointsY(0.05), "0.1 mm/s");
  Label(canvas, colonne, xMm, a.yb - a.hauteur(2) - dessus, "2 mm/s");
  Label(canvas, colonne, xMm, a.yb - a.hauteur(10) - dessus, "10 mm/s");
  Label(canvas, colonne, xMm, a.yb - a.hauteur(33) - dessus, "33 mm/s");
  Label(canvas, colonne, xMm, haut - dessus, "100 mm/s");

  // Limit curve: from pair 0 up to the first later pair of frequency 0.
  const auto& lim = Etat.CourbeReglementaire;
  bool premier = true;
  for (int32_t k = 0; k < TailleCourbeVF && (k == 0 || lim[static_cast<size_t>(k)].first != 0); ++k) {
    const auto [f, v] = lim[static_cast<size_t>(k)];
    if (!AxesVF::Placable(f, v)) continue;
    if (premier)
      canvas.MoveTo(a.x(f), a.y(v));
    else
      canvas.LineTo(a.x(f), a.y(v));
    premier = false;
  }

  canvas.SetPenColor(couleur);
  const int32_t dx = PointsX(0.05), dy = PointsY(0.05);
  for (int32_t k = 0; k < TailleCourbeVF && TableauVF[static_cast<size_t>(k)].first != 0; ++k) {
    const auto [f, v] = TableauVF[static_cast<size_t>(k)];
    if (f > 100 || !AxesVF::Placable(f, v)) continue;
    const int32_t x = a.x(f), y = a.y(v);
    canvas.Rectangle(x - dx, y - dy, x + dx, y + dy);
  }
}

void ImprimeSignalCourbe(PrintJob& imprimante, TextesPanneau& panneau) {
  const double sol =
      EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  ImprimePage(imprimante, panneau, [&](Canvas& c) {
    ImprimeTableauVitesseFrequence(c, Etat.CourbeVFRadiale, clBlue, PointsY(12.5));
    ImprimeTableauVitesseFrequence(c, Etat.CourbeVFTransverse, clBlue, PointsY(18.5));
    ImprimeTableauVitesseFrequence(c, Etat.CourbeVFVerticale, clGreen, PointsY(24.5));
    const int32_t x = PointsX(kVfTraceX), largeur = PointsX(12.75), h = PointsY(2.75);
    const LabelColumn colonne = TraceColumn(kVfTraceX);
    // The title may reach past the chart's column, at the height of a full-scale
    // peak's label: the traces' column starts after it, the same on every row.
    c.SetFontSize(7);
    const int32_t l = c.TextWidth(kVfTitle);
    const int32_t finTitre = InsideColumn(PointsX(1.25), l, ChartColumn(kVfTraceX)) + l + PointsX(0.025);
    const LabelColumn traces{std::max(colonne.left, finTitre), colonne.right};
    ImpressionSignal(c, panneau, Etat.VoieRadiale, clBlue, x, PointsY(12.5), largeur, h, sol, Quantity::Velocity, traces);
    ImpressionSignal(c, panneau, Etat.VoieTransverse, clBlue, x, PointsY(18.5), largeur, h, sol, Quantity::Velocity, traces);
    ImpressionSignal(c, panneau, Etat.VoieVerticale, clGreen, x, PointsY(24.5), largeur, h, sol, Quantity::Velocity, traces);
  });
}

void ImprimeAnalyseFFT(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY) {
  const double pas = Etat.PasFrequence;
  if (!(pas > 0) || !std::isfinite(pas))
    throw Error("The frequency step of the spectra is 0: load a record and compute its spectra first");
  const double W = PointsX(4), H = PointsY(4);
  const int32_t x0 = PointsX(1.25), yb = PositionY + Round(H / 2), haut = PositionY - Round(H / 2);

  canvas.SetPenColor(clBlack);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(4);
  canvas.MoveTo(x0, yb);
  canvas.LineTo(x0, haut);
  canvas.MoveTo(x0, yb);
  canvas.LineTo(PointsX(5.25), yb);
  const LabelColumn colonne = ChartColumn(kFftTraceX);
  Label(canvas, colonne, PointsX(1.1), yb - PointsY(0.2), "0");
  Label(canvas, colonne, PointsX(1.1), haut - PointsY(0.2), "1");
  for (int32_t c = 0; c <= 4; ++c) {
    const int32_t x = x0 + Round(W / 100 * 25 * c);
    canvas.MoveTo(x, yb + PointsY(0.05));
    canvas.LineTo(x, yb);
    Label(canvas, colonne, x - PointsX(0.1), yb + PointsY(0.1), IntToStr(25 * c) + "Hz");
  }

  canvas.SetPenColor(couleur);
  // The band: bins from the first at 1 Hz or above to the last at 100 Hz or below.
  int32_t i0 = 0;
  while (i0 < TailleMaxSignal && i0 * pas < 1) ++i0;
  int32_t i1 = i0;
  while (i1 + 1 < TailleMaxSignal && (i1 + 1) * pas <= 100) ++i1;
  if (i0 >= TailleMaxSignal || i0 * pas > 100) return;  // no bin in the band

  double M = 0;
  int32_t fpic = 0;
  for (int32_t i = i0; i <= i1; ++i) {
    const double m = ComplexModulus(DFT[static_cast<size_t>(i)]);
    if (m > M) {
      M = m;
      fpic = Round(i * pas);
    }
  }
  const bool pic = M > 0;
  if (!pic) M = 1;  // an all-zero band draws flat on the axis

  auto y = [&](int32_t i) { return yb - Borne(ComplexModulus(DFT[static_cast<size_t>(i)]) * H / M); };
  canvas.MoveTo(x0, y(i0));
  for (int32_t i = i0 + 1; i <= i1; ++i) canvas.LineTo(x0 + Round(i * pas * W / 100), y(i));

  canvas.SetFontSize(7);
  if (pic) Label(canvas, colonne, x0 + Round(W / 100 * fpic), haut - PointsY(0.2), IntToStr(fpic) + " Hz");
}

void ImprimeSignalavecFFT(PrintJob& imprimante, TextesPanneau& panneau) {
  if (!(Etat.PasFrequence > 0) || !std::isfinite(Etat.PasFrequence))
    throw Error("The frequency step of the spectra is 0: load a record and compute its spectra first");
  const double acoustique = EchelleAcoustique();
  const double sol =
      EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  ImprimePage(imprimante, panneau, [&](Canvas& c) {
    ImprimeAnalyseFFT(c, Etat.DFTAcoustique, clRed, PointsY(11.75));
    ImprimeAnalyseFFT(c, Etat.DFTRadiale, clBlue, PointsY(16.25));
    ImprimeAnalyseFFT(c, Etat.DFTTransverse, clBlue, PointsY(20.75));
    ImprimeAnalyseFFT(c, Etat.DFTVerticale, clGreen, PointsY(25.25));
    const int32_t x = PointsX(kFftTraceX), largeur = PointsX(13.75), h = PointsY(2);
    const LabelColumn colonne = TraceColumn(kFftTraceX);
    ImpressionSignal(c, panneau, Etat.VoieAcoustique, clRed, x, PointsY(11.75), largeur, h, acoustique, Quantity::Pressure,
                     colonne);
    ImpressionSignal(c, panneau, Etat.VoieRadiale, clBlue, x, PointsY(16.25), largeur, h, sol, Quantity::Velocity, colonne);
    ImpressionSignal(c, panneau, Etat.VoieTransverse, clBlue, x, PointsY(20.75), largeur, h, sol, Quantity::Velocity, colonne);
    ImpressionSignal(c, panneau, Etat.VoieVerticale, clGreen, x, PointsY(25.25), largeur, h, sol, Quantity::Velocity, colonne);
  });
}

}  // namespace gvx
