#include "print/ChartReports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Errors.h"
#include "common/Round.h"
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

SpectrumStyle PageSpectrum(const LabelColumn& colonne) {
  SpectrumStyle s{};
  s.x0 = PointsX(1.25);
  s.width = PointsX(4);
  s.xEnd = PointsX(5.25);
  s.height = PointsY(4);
  s.tick = PointsY(0.05);
  s.unitX = PointsX(1.1);
  s.zeroDown = -PointsY(0.2);
  s.oneRaise = PointsY(0.2);
  s.hzBack = PointsX(0.1);
  s.hzBelow = PointsY(0.1);
  s.peakRaise = PointsY(0.2);
  s.fontName = "Arial";
  s.labelSize = 4;
  s.peakSize = 7;
  s.heightLimit = kLimite;
  s.scaleAfterWidth = true;
  s.column = &colonne;
  return s;
}

void ImprimeAnalyseFFT(Canvas& canvas, const TableauTransformeeFourrier& DFT, Couleur couleur, int32_t PositionY) {
  const LabelColumn colonne = ChartColumn(kFftTraceX);
  DrawSpectrum(canvas, DFT, couleur, PositionY, PageSpectrum(colonne));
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
