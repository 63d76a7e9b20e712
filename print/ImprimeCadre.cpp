#include "print/ImprimeCadre.h"

#include <cmath>
#include <string>

#include "analyses/Peaks.h"
#include "common/Conversions.h"
#include "common/Fixed.h"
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

// Acoustic heading: peak level in dB (factor 1) or kPa, and its frequency.
std::string AcousticLine() {
  const int32_t A = ValeurMax(Etat.VoieAcoustique);
  const std::string F = fixed(FrequenceduMax(Etat.VoieAcoustique) / 10.0, 4, 1);
  if (Etat.CoefAcoustique != 1.0)
    return "Acoustic Channel : " + fixed(KiloPascals(A, Etat.CoefAcoustique), 4, 2) + " kPa at " + F + " Hz";
  // A silent microphone prints the level of 1 Pa rather than minus infinity.
  const double L = DecibelsOr(A, kNoPressureShows94dB);
  return "Acoustic Channel : " + fixed(L, 4, 0) + " dB at " + F + " Hz";
}

// Ground channel heading: peak in mm/s (mg for equipment 106) and its frequency.
std::string GroundLine(const char* title, const TableauSignalsismique& channel) {
  const int32_t V = ValeurMax(channel);
  const std::string F = fixed(FrequenceduMax(channel) / 10.0, 4, 1);
  // Equipment 106 records accelerations in mg on its ground channels.
  if (Etat.NumeroAppareil == 106) return title + fixed(V * Etat.CoefVitesse, 4, 1) + " mg à " + F + " Hz";
  return title + fixed(MmPerSecond(V, Etat.CoefVitesse), 4, 1) + " mm/s at " + F + " Hz";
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
  canvas.TextOut(x, page.Y(6.5), AcousticLine());
  canvas.TextOut(x, page.Y(7.2), GroundLine("Radial Channel : ", Etat.VoieRadiale));
  canvas.TextOut(x, page.Y(7.9), GroundLine("Transverse Channel : ", Etat.VoieTransverse));
  canvas.TextOut(x, page.Y(8.6), GroundLine("Vertical Channel : ", Etat.VoieVerticale));
}

}  // namespace gvx
