#include "print/SignalReports.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/Peaks.h"
#include "common/Fixed.h"
#include "print/ImpressionSignal.h"
#include "print/PageSetup.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"
#include "views/Scales.h"
#include "views/ViewKinds.h"

namespace gvx {

namespace {

// One row of a comparison report: recorded channel left, derived channel right.
struct Row {
  double y;  // zero line, cm
  const TableauSignalsismique& recorded;
  const TableauSignalsismique* derived;  // none: the left box only
  Couleur colour;
  double recordedScale, derivedScale;
  Quantity recordedQuantity;
  Quantity derivedQuantity;
};

// A report line of the middle box: its height in cm and its text.
struct Line {
  double y;
  std::string text;
};

// The channel line of a derived channel: title, peak in the report's unit
// (counts * CoefVitesse * 0.254 / divisor), frequency.
std::string ChannelLine(const char* title, const TableauSignalsismique& channel, int decimals, const char* unit,
                        double divisor = 1) {
  // Equipment 106's ground channels are accelerations: a line in mm/s says mg.
  const std::string_view velocity = " mm/s ";
  const std::string hertz = fixed(PeakFrequencyHz(channel), 4, 1);
  if (HoldsAccelerations(Etat.NumeroAppareil) && std::string_view(unit).starts_with(velocity))
    return title + fixed(Milligals(ValeurMax(channel), Etat.CoefVitesse), 4, decimals) + " mg " +
           std::string(unit + velocity.size()) + hertz + " Hz";
  return title + fixed(MmPerSecond(ValeurMax(channel), Etat.CoefVitesse) / divisor, 4, decimals) + unit + hertz +
         " Hz";
}

// The shared layout of the comparison reports: report lines at 10.5 cm, then
// the rows, left box from 1.25 cm and right box from 10.75 cm, both 9 cm long.
// The page is cut in two at 10.5 cm: each box's labels stay on its side.
void PrintComparison(PrintJob& job, TextesPanneau& panel, const std::vector<Line>& lines, const std::vector<Row>& rows,
                     double height) {
  PrintPage(job, panel, [&](Canvas& c, const PageScale& page) {
    for (const Line& l : lines) c.TextOut(page.X(10.5), page.Y(l.y), l.text);
    const int32_t width = page.X(9), h = page.Y(height);
    const LabelColumn left = ColumnBetween(page, 1, 10.5), right = ColumnBetween(page, 10.5, 20);
    for (const Row& r : rows) {
      ImpressionSignal(c, page, panel, r.recorded, r.colour, page.X(1.25), page.Y(r.y), width, h, r.recordedScale,
                       r.recordedQuantity, left);
      if (r.derived)
        ImpressionSignal(c, page, panel, *r.derived, r.colour, page.X(10.75), page.Y(r.y), width, h,
                         r.derivedScale, r.derivedQuantity, right);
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
void PrintTwoColumns(PrintJob& job, TextesPanneau& panel, const ViewKind& v, std::vector<Line> headings,
                     const DerivedLines& lines) {
  const ColumnScales scales = TwoColumnScales(v);
  const TableauSignalsismique* const recorded[3] = {&Etat.VoieRadiale, &Etat.VoieTransverse, &Etat.VoieVerticale};
  const Couleur colours[3] = {clBlue, clBlue, clGreen};
  const double lineY[3] = {7.2, 7.9, 8.6}, rowY[3] = {12.5, 18.5, 24.5};  // cm
  std::vector<Row> rows;
  for (size_t i = 0; i < 3; ++i) {
    const TableauSignalsismique& derived = Etat.*v.derived[i];
    headings.push_back({lineY[i], ChannelLine(lines.titles[i], derived, lines.decimals, lines.unit, lines.divisor)});
    rows.push_back({rowY[i], *recorded[i], &derived, colours[i], scales.left, scales.right, Quantity::Velocity,
                    v.quantity});
  }
  PrintComparison(job, panel, headings, rows, 2.75);
}

// Velocity amplitude over the channels: at least the count of 0.5 mm/s.
double VelocityScale(std::initializer_list<const TableauSignalsismique*> channels) {
  return CommonScale(VelocityCount(0.5), channels);
}

}  // namespace

void ImprimeSignal(PrintJob& job, TextesPanneau& panel) {
  const double acoustic = AcousticScale();
  const RawGround raw = RawGroundTraces();
  const double ground = raw.scale;
  const Quantity Q = raw.quantity;
  PrintPage(job, panel, [&](Canvas& c, const PageScale& page) {
    c.SetFontSize(7);
    const int32_t x = page.X(2), width = page.X(17.5), h = page.Y(2), nameX = page.X(1.2);
    c.SetFontColor(clRed);
    c.TextOut(nameX, page.Y(11.5), "Acc");
    ImpressionSignal(c, page, panel, Etat.VoieAcoustique, clRed, x, page.Y(11.75), width, h,
                     acoustic, Quantity::Pressure);
    c.SetFontColor(clBlue);
    c.TextOut(nameX, page.Y(16.0), "Rad");
    ImpressionSignal(c, page, panel, Etat.VoieRadiale, clBlue, x, page.Y(16.25), width, h, ground, Q);
    c.TextOut(nameX, page.Y(20.5), "Tran");
    ImpressionSignal(c, page, panel, Etat.VoieTransverse, clBlue, x, page.Y(20.75), width, h, ground, Q);
    c.SetFontColor(clGreen);
    c.TextOut(nameX, page.Y(25.0), "Vert");
    ImpressionSignal(c, page, panel, Etat.VoieVerticale, clGreen, x, page.Y(25.25), width, h, ground, Q);
    c.SetFontColor(clBlack);
  });
}

void ImprimeValeurponderee(PrintJob& job, TextesPanneau& panel) {
  auto& e = Etat;
  const double acoustic = CommonScale(15, {&e.VoieAcoustique, &e.VoiePondereeAcoustique});
  const double ground = VelocityScale({&e.VoieRadiale, &e.VoiePondereeRadiale, &e.VoieTransverse,
                                      &e.VoiePondereeTransverse, &e.VoieVerticale, &e.VoiePondereeVerticale});
  // Levels in dB only for equipment whose acoustic factor is 1: only then is
  // the weighted acoustic channel printed.
  const bool dB = e.CoefAcoustique == 1.0;
  std::vector<Line> lines = {{5.8, "Weighting following French Regulation 22/09/94"}};
  if (dB) {
    const int32_t P = ValeurMax(e.VoiePondereeAcoustique);
    const double L = DecibelsOr(P, kNoPressureShows0dB);
    lines.push_back({6.5, "Acoustique weighted : " + fixed(L, 4, 0) + " dBa à " +
                              fixed(PeakFrequencyHz(e.VoiePondereeAcoustique), 4, 1) + " Hz"});
  }
  lines.push_back({7.2, ChannelLine("Radial weighted : ", e.VoiePondereeRadiale, 1, " mm/s à ")});
  lines.push_back({7.9, ChannelLine("Transverse weighted : ", e.VoiePondereeTransverse, 1, " mm/s à ")});
  lines.push_back({8.6, ChannelLine("Verticale weighted : ", e.VoiePondereeVerticale, 1, " mm/s à ")});
  const std::vector<Row> rows = {
      {11.75, e.VoieAcoustique, dB ? &e.VoiePondereeAcoustique : nullptr, clRed, acoustic, acoustic, Quantity::Pressure,
       Quantity::WeightedPressure},
      {16.25, e.VoieRadiale, &e.VoiePondereeRadiale, clBlue, ground, ground, Quantity::Velocity, Quantity::Velocity},
      {20.75, e.VoieTransverse, &e.VoiePondereeTransverse, clBlue, ground, ground,
       Quantity::Velocity, Quantity::Velocity},
      {25.25, e.VoieVerticale, &e.VoiePondereeVerticale, clGreen, ground, ground,
       Quantity::Velocity, Quantity::Velocity}};
  PrintComparison(job, panel, lines, rows, 2);
}

void Imprimesignalfiltre(PrintJob& job, TextesPanneau& panel) {
  PrintTwoColumns(job, panel, *FindViewKind(VueFiltree),
                  {{6.5, "Signal filtered between " + panel.EdtFinf + " and " + panel.EdtFsup + " Hz"}},
                  {{"Radial filtered : ", "Transverse filtered : ", "Verticale filtered : "}, 1, " mm/s at "});
}

void ImprimeAcceleration(PrintJob& job, TextesPanneau& panel) {
  // The accelerations are counts of mm/s2; the lines write m/s2.
  PrintTwoColumns(job, panel, *FindViewKind(VueAcceleration), {},
                  {{"Radial Acceleration : ", "Transverse Acceleration : ", "Vertical Acceleration : "},
                   3,
                   " m/s2 at ",
                   1000});
}

void ImprimeDeplacement(PrintJob& job, TextesPanneau& panel) {
  PrintTwoColumns(job, panel, *FindViewKind(VueDeplacement), {},
                  {{"Radial Displacement : ", "Transverse Displacement : ", "Vertical Displacement : "},
                   0,
                   " microns at "});
}

void ImprimesignalSimule(PrintJob& job, TextesPanneau& panel) {
  PrintTwoColumns(job, panel, *FindViewKind(VueSimulee), {},
                  {{"Radial Simulated Velocity : ", "Transverse Simulated Velocity : ",
                    "Verticale Simulated Velocity : "},
                   1,
                   " mm/s at "});
}

}  // namespace gvx
