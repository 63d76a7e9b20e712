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
#include "views/VelocityFrequencyView.h"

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

}  // namespace

ChartStyle PageChart(const LabelColumn& colonne) {
  ChartStyle s{};
  s.x0 = PointsX(1.25);
  s.width = PointsX(5.5);
  s.xEnd = PointsX(6.75);
  s.height = PointsY(5.5);
  s.xTick = PointsY(0.1);
  s.yTickLeft = PointsX(1.15);
  s.hzRaise = PointsY(0.3);
  s.firstHzX = PointsX(1.3);
  s.lowMmX = s.x0;
  s.lowMmBelow = PointsY(0.05);
  s.mmX = PointsX(1.3);
  s.mmRaise = PointsY(0.1);
  s.squareX = PointsX(0.05);
  s.squareY = PointsY(0.05);
  s.curveFromFirstPair = false;
  s.column = &colonne;
  return s;
}

void ImprimeTableauVitesseFrequence(Canvas& canvas, const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur,
                                    int32_t PositionY, bool titre) {
  const LabelColumn colonne = ChartColumn(kVfTraceX);
  const ChartStyle style = PageChart(colonne);
  canvas.SetPenColor(clBlack);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  if (titre) Label(canvas, colonne, style.x0, PointsY(12.0) - Round(style.height / 2), kVfTitle);
  DrawChart(canvas, TableauVF, couleur, PositionY, style);
}

void ImprimeSignalCourbe(PrintJob& imprimante, TextesPanneau& panneau) {
  const double sol =
      EchelleCommune(CompteVitesse(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  ImprimePage(imprimante, panneau, [&](Canvas& c) {
    ImprimeTableauVitesseFrequence(c, Etat.CourbeVFRadiale, clBlue, PointsY(12.5), true);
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
