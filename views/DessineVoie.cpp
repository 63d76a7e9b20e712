#include "views/DessineVoie.h"

#include <algorithm>
#include <cmath>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"

namespace gvx {

namespace {

// Pixel positions far outside any surface are pinned here, so that a sample far
// beyond the scale neither overflows the integer sums nor upsets the rasteriser;
// the visible part of such a line does not change.
constexpr int64_t kPixelLimite = int64_t{1} << 20;

int32_t Pixel(int64_t v) { return static_cast<int32_t>(std::clamp(v, -kPixelLimite, kPixelLimite)); }

int64_t Abs64(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

// Label text of the peak, or empty when the kind of data has no label.
std::string TexteEtiquette(Quantity kind, int32_t valeur, int64_t vmax, double temps) {
  const std::string T = fixed(temps, 5, 3);
  const double pic = static_cast<double>(vmax);
  const double v = static_cast<double>(valeur);
  switch (kind) {
    case Quantity::Pressure:
    case Quantity::WeightedPressure:
      // vmax is above 0 here: the label is only written for a trace that moves.
      if (Etat.CoefAcoustique == 1.0)
        return "Pmax : " + fixed(Decibels(pic), 4, 0) + (kind == Quantity::Pressure ? " dB at T " : " dBA at T ") + T;
      return "Pmax : " + fixed(KiloPascals(pic, Etat.CoefAcoustique), 4, 2) + " kPa at T " + T;
    case Quantity::Velocity: return "Vmax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 1) + " mm/s at T " + T;
    case Quantity::Displacement:
      return "Dmax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 0) + " microns at T " + T;
    case Quantity::Acceleration: return "Amax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 0) + " mm/s2 at T " + T;
    case Quantity::Acceleration106: return "Amax : " + fixed(Milligals(v, Etat.CoefVitesse), 4, 3) + " mg at T " + T;
    case Quantity::None: break;
  }
  return {};
}

}  // namespace

double LitTempsPanneau(const std::string& texte, const char* boite) {
  double v = 0;
  if (!TryStrToFloat(texte, v))
    throw ConversionError(std::string(boite) + ": '" + texte + "' is not a valid floating point value");
  return v;
}

void InitialisationCanvas(Canvas& canvas) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  canvas.SetPenColor(clWhite);
}

void DessineVoie(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                 int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                 double Echelle, Quantity DonneeAffichee) {
  const double Tmin = LitTempsPanneau(panneau.EdtTmin, "Time window start");
  const double Tmax = LitTempsPanneau(panneau.EdtTmax, "Time window end");
  const int32_t Fe = Etat.FrequenceEchantillonnage;
  if (Fe <= 0) throw Error("The sampling rate is 0 samples per second: there is no record to draw");
  const int64_t N = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);

  // Round saturates at the int32 limits, so a huge time lands past either end
  // of the arrays and is corrected below like any other out-of-range time.
  int64_t i0 = Round(Tmin * Fe);
  if (i0 < 0) {
    i0 = 0;
    panneau.EdtTmin = fixed(0, 3, 5);
  }
  int64_t i1 = Round(Tmax * Fe);
  if (i1 > Etat.TailleFFT) {
    i1 = N - 1;
    panneau.EdtTmax = fixed(static_cast<double>(N - 1) / Fe, 3, 5);
  }
  i1 = std::min<int64_t>(i1, TailleMaxSignal - 1);

  double kx;
  if (i1 - i0 < 1) {
    if (N == 0) throw Error("The record has no samples: its traces cannot be drawn");
    i0 = 0;
    i1 = N - 1;
    kx = static_cast<double>(LargeurAffichage) / static_cast<double>(N);
  } else {
    kx = static_cast<double>(LargeurAffichage) / static_cast<double>(i1 - i0);
  }
  if (Echelle == 0) Echelle = 1;
  const double ky = HauteurAffichage / Echelle;

  const int64_t px = PositionX, py = PositionY;
  auto X = [&](int64_t i) { return Pixel(px + Round(static_cast<double>(i - i0) * kx)); };
  // Bounded before rounding so that the sums below stay far from overflow.
  auto Yv = [&](int32_t v) { return py - Round64(std::clamp(v * ky, -1e12, 1e12)); };

  canvas.SetPenColor(clBlack);
  canvas.MoveTo(PositionX, PositionY);
  canvas.LineTo(Pixel(px + LargeurAffichage), PositionY);

  // Ticks every half second, on multiples of the spacing counted from sample 0.
  const int64_t s = Round(Fe / 2.0);
  if (s >= 1) {
    for (int64_t t = (i0 + s - 1) / s * s; t <= i1; t += s) {
      const int32_t x = X(t);
      canvas.MoveTo(x, PositionY);
      canvas.LineTo(x, Pixel(py + 5));
      canvas.LineTo(x, Pixel(py - 2));
    }
  }

  canvas.SetFontSize(8);
  canvas.SetPenColor(couleur);
  canvas.MoveTo(PositionX, PositionY);
  int64_t vmax = 0;
  int64_t ip = 0;
  // Points go to the canvas in blocks: one call per block instead of one per sample.
  constexpr int32_t kBloc = 512;
  PointPixel bloc[kBloc];
  int32_t n = 0;
  // With more samples than pixels most samples share the x of the one before:
  // an offset strictly within half a pixel of the last rounded one rounds to
  // it. Sample values repeat a great deal too: a small table keeps the y of the
  // values met last, slot by the value's low bits.
  double dx = 0;
  int32_t rx = Round(dx);
  struct Memo {
    int32_t v, y;
  };
  constexpr int32_t kMemo = 1024;
  Memo memo[kMemo];
  for (int32_t k = 0; k < kMemo; ++k) memo[k] = {k ^ 1, 0};  // a value that never maps to slot k
  for (int64_t i = i0; i <= i1; ++i) {
    const int32_t v = Voie[static_cast<size_t>(i)];
    dx = static_cast<double>(i - i0) * kx;
    if (!(dx > rx - 0.5 && dx < rx + 0.5)) rx = Round(dx);
    Memo& m = memo[static_cast<uint32_t>(v) & (kMemo - 1)];
    if (m.v != v) m = {v, Pixel(Yv(v))};
    bloc[n++] = {Pixel(px + rx), m.y};
    if (n == kBloc) {
      canvas.PolyLineTo(bloc, n);
      n = 0;
    }
    if (Abs64(v) > vmax) {
      vmax = Abs64(v);
      ip = i;
    }
  }
  canvas.PolyLineTo(bloc, n);

  const int32_t vp = Voie[static_cast<size_t>(ip)];
  const int32_t lx = Pixel(int64_t{X(ip)} - 30);
  const int32_t ly = Pixel(vp > 0 ? Yv(vp) - 15 : Yv(vp) + 5);
  if (vmax != 0) {
    const std::string label = TexteEtiquette(DonneeAffichee, vp, vmax, static_cast<double>(ip) / Fe);
    if (!label.empty()) canvas.TextOut(lx, ly, label);
  }
}

}  // namespace gvx
