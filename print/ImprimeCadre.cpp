#include "print/ImprimeCadre.h"

#include <string>

#include "analyses/PeakLines.h"
#include "common/Conversions.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"
#include "records/RecordReaders.h"

namespace gvx {

namespace {

// "Equipment Number : ..." line: the equipment and record numbers.
std::string EquipmentLine() {
  return "Equipment Number : " + IntToStr(Etat.NumeroAppareil) + "   /   Record Number : " +
         IntToStr(Etat.NumeroEnregistrement);
}

// "Date : ..." line: day/month/year and hour of the record.
std::string DateLine() {
  // The first five comma fields of the identification line, as they stand.
  int32_t pos = 1;
  std::string f[5];
  for (auto& field : f) field = IndiqueDateheure(Etat.LigneEnTete, pos);
  return "Date : " + f[1] + "/" + f[0] + "/" + f[2] + "       Hour : " + f[3] + " h " + f[4] + " min";
}

// A channel's heading: its title, the peak in its unit and its frequency. The
// page has always written "à" after mg.
std::string PeakLine(const char* title, const ChannelPeak& peak) {
  const std::string unit = peak.unit;
  return title + peak.ValueText() + " " + unit + (unit == "mg" ? " à " : " at ") + peak.HertzText() + " Hz";
}

}  // namespace

void ImprimeCadre(Canvas& canvas, const PageScale& page, const TextesPanneau& panel) {
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(page.Y(0.025));
  // Texts and marker squares stand on white boxes.
  canvas.SetBrushColor(clWhite);

  const int32_t left = page.X(1), right = page.X(20), top = page.Y(1), bottom = page.Y(28);
  canvas.MoveTo(left, top);
  canvas.LineTo(right, top);
  canvas.LineTo(right, bottom);
  canvas.LineTo(left, bottom);
  canvas.LineTo(left, top);
  for (const double y : {4.8, 9.2}) {
    canvas.MoveTo(left, page.Y(y));
    canvas.LineTo(right, page.Y(y));
  }

  canvas.SetFontName("Arial");
  canvas.SetFontSize(10);
  canvas.SetPenColor(clBlack);
  const int32_t x = page.X(1.5);
  // Line i at 1.2 + 0.7 i cm: base and offset are converted each on its own.
  for (size_t i = 0; i < 5; ++i) {
    const int32_t y = page.Y(1.2) + page.Y(0.7 * static_cast<double>(i));
    canvas.TextOut(x, y, i < panel.Memo1.size() ? panel.Memo1[i] : std::string());
  }
  canvas.TextOut(x, page.Y(5.1), EquipmentLine());
  canvas.TextOut(x, page.Y(5.8), DateLine());
  // The page multiplies the velocities in MmPerSecond's order.
  const PeakLines peaks = RecordPeakLines(MmPerSecond);
  canvas.TextOut(x, page.Y(6.5), PeakLine("Acoustic Channel : ", peaks.acoustic));
  canvas.TextOut(x, page.Y(7.2), PeakLine("Radial Channel : ", peaks.radial));
  canvas.TextOut(x, page.Y(7.9), PeakLine("Transverse Channel : ", peaks.transverse));
  canvas.TextOut(x, page.Y(8.6), PeakLine("Vertical Channel : ", peaks.vertical));
}

}  // namespace gvx
