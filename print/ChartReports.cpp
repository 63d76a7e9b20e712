/*
 * Lays out the velocity-frequency, spectrum and compliance report pages. Each report passes
 * PrintPage a callback that works at the page's scale. The callback draws charts on the left
 * through DrawChart, DrawSpectrum or DrawComplianceChart, and the channel traces beside them
 * through ImpressionSignal. The column helpers split the page width so chart labels and trace
 * labels keep to their own sides. Scales shared by several traces, and checks that can refuse the
 * report, run before PrintPage is called.
 */
#include "print/ChartReports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Errors.h"
#include "common/Round.h"
#include "print/ImpressionSignal.h"
#include "print/PageSetup.h"
#include "records/AnalysisState.h"
#include "views/ComplianceChart.h"
#include "views/ComplianceView.h"
#include "views/Scales.h"
#include "views/VelocityFrequencyView.h"

namespace gvx {

namespace {

// Left ends of the traces beside the charts, cm.
constexpr double kVfTraceX = 7, kFftTraceX = 6;

// The column of a trace beside a chart begins where its start label stands;
// the chart's column ends a frame line's width before it.
LabelColumn TraceColumn(const PageScale& page, double x) {
  // The column starts page.X(0.2) before the trace's left end and runs to the frame's right edge.
  // With kVfTraceX 7, it starts 0.2 cm of page scale left of the 7 cm mark.
  return {page.X(x) - page.X(0.2), FrameColumn(page).right};
}
LabelColumn ChartColumn(const PageScale& page, double xTrace) {
  return {FrameColumn(page).left, TraceColumn(page, xTrace).left - page.X(0.025)};
}

constexpr const char* kVfTitle = "Frecuency Velocity Curve French Regulation 22/09/94";

// A chart label, moved inward only as far as needed to stay in its column.
void Label(Canvas& canvas, const LabelColumn& column, int32_t x, int32_t y, const std::string& text) {
  canvas.TextOut(InsideColumn(x, canvas.TextWidth(text), column), y, text);
}

// Positions far off the page are pinned (see ImpressionSignal).
constexpr double kLimit = 1 << 24;

}  // namespace

ChartStyle PageChart(const PageScale& page, const LabelColumn& column) {
  ChartStyle s{};
  s.x0 = page.X(1.25);
  s.width = page.X(5.5);
  // The fields are dots converted from centimetres, so the chart follows the printer's resolution.
  // The right end equals x0 plus width: 1.25 + 5.5 = 6.75 cm.
  s.xEnd = page.X(6.75);
  s.height = page.Y(5.5);
  s.xTick = page.Y(0.1);
  s.yTickLeft = page.X(1.15);
  s.hzRaise = page.Y(0.3);
  s.firstHzX = page.X(1.3);
  s.lowMmX = s.x0;
  s.lowMmBelow = page.Y(0.05);
  s.mmX = page.X(1.3);
  s.mmRaise = page.Y(0.1);
  s.squareX = page.X(0.05);
  s.squareY = page.Y(0.05);
  s.curveFromFirstPair = false;
  // Only the column's address is stored here, so the style depends on the caller's column staying
  // alive.
  s.column = &column;
  return s;
}

void ImprimeTableauVitesseFrequence(Canvas& canvas, const PageScale& page,
                                    const TableauCourbeVitesseFrequence& TableauVF, Couleur couleur, int32_t PositionY,
                                    bool title) {
  // The chart's labels must stay left of the traces, which begin at kVfTraceX on this page.
  const LabelColumn column = ChartColumn(page, kVfTraceX);
  const ChartStyle style = PageChart(page, column);
  canvas.SetPenColor(clBlack);
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  // PositionY is the chart's vertical centre. The first chart is centred on 12.5 cm and is 5.5 cm
  // high, so its top is at 9.75 cm. The title goes at 12 - 2.75 = 9.25 cm, 0.5 cm above that top.
  if (title) Label(canvas, column, style.x0, page.Y(12.0) - Round(style.height / 2), kVfTitle);
  DrawChart(canvas, TableauVF, couleur, PositionY, style);
}

void ImprimeSignalCourbe(PrintJob& job, TextesPanneau& panel) {
  // One scale for all three ground traces, computed before the page is drawn, so equal heights on
  // the page mean equal counts across channels.
  const double ground =
      CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  PrintPage(job, panel, [&](Canvas& c, const PageScale& page) {
    // Rows are centred on 12.5, 18.5 and 24.5 cm, 6 cm apart, which leaves 0.5 cm between two 5.5
    // cm charts. Only the first row writes the title.
    ImprimeTableauVitesseFrequence(c, page, Etat.CourbeVFRadiale, clBlue, page.Y(12.5), true);
    ImprimeTableauVitesseFrequence(c, page, Etat.CourbeVFTransverse, clBlue, page.Y(18.5));
    ImprimeTableauVitesseFrequence(c, page, Etat.CourbeVFVerticale, clGreen, page.Y(24.5));
    // Traces run from 7 cm for 12.75 cm, reaching 19.75 cm, and are drawn at the same row
    // positions as their charts.
    const int32_t x = page.X(kVfTraceX), width = page.X(12.75), h = page.Y(2.75);
    const LabelColumn column = TraceColumn(page, kVfTraceX);
    // The title may reach past the chart's column, at the height of a full-scale
    // peak's label: the traces' column starts after it, the same on every row.
    c.SetFontSize(7);
    // The font size is set first because TextWidth measures with the current font, and the title
    // is drawn at size 7.
    const int32_t l = c.TextWidth(kVfTitle);
    // This repeats the inward shift that Label gave the title at 1.25 cm, to find where the title
    // actually ends, then adds a frame line's width.
    const int32_t titleEnd = InsideColumn(page.X(1.25), l, ChartColumn(page, kVfTraceX)) + l + page.X(0.025);
    // When the title is wider than the chart's column, every trace starts after the title's end
    // instead of at its usual column start.
    const LabelColumn traces{std::max(column.left, titleEnd), column.right};
    ImpressionSignal(c, page, panel, Etat.VoieRadiale, clBlue, x, page.Y(12.5), width, h,
                     ground, Quantity::Velocity, traces);
    ImpressionSignal(c, page, panel, Etat.VoieTransverse, clBlue, x, page.Y(18.5), width, h,
                     ground, Quantity::Velocity, traces);
    ImpressionSignal(c, page, panel, Etat.VoieVerticale, clGreen, x, page.Y(24.5), width, h,
                     ground, Quantity::Velocity, traces);
  });
}

SpectrumStyle PageSpectrum(const PageScale& page, const LabelColumn& column) {
  SpectrumStyle s{};
  s.x0 = page.X(1.25);
  s.width = page.X(4);
  s.xEnd = page.X(5.25);
  s.height = page.Y(4);
  s.tick = page.Y(0.05);
  s.unitX = page.X(1.1);
  s.zeroDown = -page.Y(0.2);
  s.oneRaise = page.Y(0.2);
  s.hzBack = page.X(0.1);
  s.hzBelow = page.Y(0.1);
  s.peakRaise = page.Y(0.2);
  s.fontName = "Arial";
  s.labelSize = 4;
  s.peakSize = 7;
  s.heightLimit = kLimit;
  s.scaleAfterWidth = true;
  s.column = &column;
  return s;
}

void ImprimeAnalyseFFT(Canvas& canvas, const PageScale& page, const TableauTransformeeFourrier& DFT, Couleur couleur,
                       int32_t PositionY) {
  const LabelColumn column = ChartColumn(page, kFftTraceX);
  DrawSpectrum(canvas, DFT, couleur, PositionY, PageSpectrum(page, column));
}

void ImprimeSignalavecFFT(PrintJob& job, TextesPanneau& panel) {
  // The check runs before PrintPage, so no job is begun. The negated comparison also rejects NaN.
  if (!(Etat.PasFrequence > 0) || !std::isfinite(Etat.PasFrequence))
    throw Error("The frequency step of the spectra is 0: load a record and compute its spectra first");
  // The acoustic trace gets its own scale because it is drawn as a pressure, not a velocity.
  const double acoustic = AcousticScale();
  const double ground =
      CommonScale(VelocityCount(0.5), {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale});
  PrintPage(job, panel, [&](Canvas& c, const PageScale& page) {
    // Panels are centred on 11.75, 16.25, 20.75 and 25.25 cm, 4.5 cm apart, each 4 cm high.
    ImprimeAnalyseFFT(c, page, Etat.DFTAcoustique, clRed, page.Y(11.75));
    ImprimeAnalyseFFT(c, page, Etat.DFTRadiale, clBlue, page.Y(16.25));
    ImprimeAnalyseFFT(c, page, Etat.DFTTransverse, clBlue, page.Y(20.75));
    ImprimeAnalyseFFT(c, page, Etat.DFTVerticale, clGreen, page.Y(25.25));
    // Traces start at 6 cm and are 13.75 cm wide, ending at 19.75 cm like those of the velocity
    // page.
    const int32_t x = page.X(kFftTraceX), width = page.X(13.75), h = page.Y(2);
    const LabelColumn column = TraceColumn(page, kFftTraceX);
    ImpressionSignal(c, page, panel, Etat.VoieAcoustique, clRed, x, page.Y(11.75), width, h,
                     acoustic, Quantity::Pressure, column);
    ImpressionSignal(c, page, panel, Etat.VoieRadiale, clBlue, x, page.Y(16.25), width, h,
                     ground, Quantity::Velocity, column);
    ImpressionSignal(c, page, panel, Etat.VoieTransverse, clBlue, x, page.Y(20.75), width, h,
                     ground, Quantity::Velocity, column);
    ImpressionSignal(c, page, panel, Etat.VoieVerticale, clGreen, x, page.Y(25.25), width, h,
                     ground, Quantity::Velocity, column);
  });
}

void ImprimeConformite(PrintJob& job, TextesPanneau& panel) {
  const ComplianceShown& shown = ShownCompliance();
  // Checked before PrintPage, so a missing chart raises Error without starting a job.
  if (!shown.rule) throw Error("Nothing to print: no compliance chart has been drawn");
  PrintPage(job, panel, [&](Canvas& c, const PageScale& page) {
    c.SetFontName("Arial");
    c.SetFontSize(12);
    c.SetFontColor(clBlack);
    c.TextOut(page.X(1.5), page.Y(9.5), "Compliance chart: " + shown.rule->name);
    c.SetFontSize(10);
    c.TextOut(page.X(1.5), page.Y(10.1), shown.rule->title);
    // The chart across the page under the headings, its labels and the
    // verdict's words kept inside the frame.
    const int32_t left = page.X(1.5), right = page.X(19.5);
    // The margins depend on the width they are measured for. A first pass uses the full 18 cm
    // between 1.5 and 19.5 cm. The width it leaves, for example 18 - 1.2 - 0.8 = 16 cm, is then
    // measured again to get the final margins.
    const ComplianceMargins aside = ComplianceChartMargins(c, *shown.rule, shown.verdict, right - left);
    const int32_t width = right - left - aside.left - aside.right;
    const ComplianceMargins m = ComplianceChartMargins(c, *shown.rule, shown.verdict, width);
    ChartBox box;
    box.left = left + m.left;
    box.right = right - m.right;
    // The box runs from 10.8 cm, under the 10.1 cm heading, down to 27.6 cm, each end moved inward
    // by its margin.
    box.top = page.Y(10.8) + m.top;
    box.bottom = page.Y(27.6) - m.below;
    DrawComplianceChart(c, *shown.rule, shown.settings, shown.verdict, box);
  });
}

}  // namespace gvx
