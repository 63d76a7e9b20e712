#include "views/DessineVoie.h"

#include <algorithm>
#include <cmath>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"

namespace gvx {

namespace {

// Label text of the peak, or empty when the kind of data has no label.
std::string TexteEtiquette(Quantity kind, int32_t valeur, int64_t vmax, double temps, const LabelWording& w) {
  const std::string T = fixed(temps, 5, 3);
  const double pic = static_cast<double>(vmax);
  const double v = static_cast<double>(valeur);
  // Equipment 106 records accelerations: whatever a view derives from its
  // ground channels (filtered, weighted, simulated...) stays in mg.
  if (kind == Quantity::Velocity && HoldsAccelerations(Etat.NumeroAppareil)) kind = Quantity::Acceleration106;
  switch (kind) {
    case Quantity::Pressure:
    case Quantity::WeightedPressure:
      // vmax is above 0 here: the label is only written for a trace that moves.
      if (Etat.CoefAcoustique == 1.0)
        return "Pmax : " + fixed(Decibels(pic), 4, 0) + (kind == Quantity::Pressure ? " dB at T " : " dBA at T ") + T;
      return "Pmax : " + fixed(KiloPascals(pic, Etat.CoefAcoustique), 4, 2) + " kPa at T " + T;
    case Quantity::Velocity: return "Vmax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 1) + " mm/s" + w.groundAt + T;
    case Quantity::Displacement:
      return "Dmax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 0) + " microns" + w.groundAt + T;
    case Quantity::Acceleration:
      // Acceleration counts times CoefVitesse * 0.254 are mm/s2.
      if (w.accelerationInMetres)
        return "Amax : " + fixed(MmPerSecond(v, Etat.CoefVitesse) / 1000.0, 4, 3) + " m/s2" + w.groundAt + T;
      return "Amax : " + fixed(MmPerSecond(v, Etat.CoefVitesse), 4, 0) + " mm/s2" + w.groundAt + T;
    case Quantity::Acceleration106:
      return "Amax : " + fixed(Milligals(v, Etat.CoefVitesse), 4, w.mgDecimals) + " mg" + w.groundAt + T;
    case Quantity::None: break;
  }
  return {};
}

int64_t Abs64(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

}  // namespace

int32_t InsideColumn(int32_t x, int32_t largeur, const LabelColumn& colonne) {
  const int64_t fin = static_cast<int64_t>(colonne.right) - std::max(largeur, 0);
  return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(x, fin), colonne.left));
}

TraceStyle ScreenTrace() {
  TraceStyle s{};
  s.windowToFFTLength = true;
  s.flatWithoutScale = false;
  // A sample far beyond the scale must not upset the rasteriser.
  s.limit = int64_t{1} << 20;
  s.tickBelow = 5;
  s.tickAbove = 2;
  s.timeLabels = false;
  s.labelFontSize = 8;
  s.labelBack = 30;
  s.labelAbove = 15;
  s.labelBelow = 5;
  s.wording = {" at T ", false, 3};
  s.column = nullptr;
  s.verb = "draw";
  s.participle = "drawn";
  s.block = 512;
  return s;
}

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

void DrawTrace(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
               const AxisBox& box, double Echelle, Quantity DonneeAffichee, const TraceStyle& style) {
  const double Tmin = LitTempsPanneau(panneau.EdtTmin, "Time window start");
  const double Tmax = LitTempsPanneau(panneau.EdtTmax, "Time window end");
  const int32_t Fe = Etat.FrequenceEchantillonnage;
  if (Fe <= 0)
    throw Error(std::string("The sampling rate is 0 samples per second: there is no record to ") + style.verb);
  const int64_t N = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  const std::string sansEchantillons = std::string("The record has no samples: its traces cannot be ") + style.participle;
  // Without a last sample the page has no window to cut.
  if (!style.windowToFFTLength && N == 0) throw Error(sansEchantillons);
  const int64_t limite = style.limit;
  auto Pixel = [limite](int64_t v) { return static_cast<int32_t>(std::clamp(v, -limite, limite)); };

  // Round saturates at the int32 limits, so a huge time lands past either end
  // of the arrays and is corrected below like any other out-of-range time.
  int64_t i0 = Round(Tmin * Fe);
  if (i0 < 0) {
    i0 = 0;
    panneau.EdtTmin = fixed(0, 3, 5);
  }
  int64_t i1 = Round(Tmax * Fe);
  if (i1 > (style.windowToFFTLength ? int64_t{Etat.TailleFFT} : N - 1)) {
    i1 = N - 1;
    panneau.EdtTmax = fixed(static_cast<double>(N - 1) / Fe, 3, 5);
  }
  i1 = std::min<int64_t>(i1, TailleMaxSignal - 1);

  double kx;
  if (i1 - i0 < 1) {
    if (N == 0) throw Error(sansEchantillons);
    i0 = 0;
    i1 = N - 1;
    kx = static_cast<double>(box.width) / static_cast<double>(N);
  } else {
    kx = static_cast<double>(box.width) / static_cast<double>(i1 - i0);
  }
  double ky;
  if (style.flatWithoutScale) {
    ky = Echelle > 0 && std::isfinite(Echelle) ? box.height / Echelle : 0.0;
  } else {
    if (Echelle == 0) Echelle = 1;
    ky = box.height / Echelle;
  }

  const int64_t px = box.x, py = box.y;
  auto X = [&](int64_t i) { return Pixel(px + Round64(static_cast<double>(i - i0) * kx)); };
  // Bounded before rounding so that the sums below stay far from overflow.
  auto Yv = [&](int32_t v) { return py - Round64(std::clamp(v * ky, -1e12, 1e12)); };
  // Texts that overhang a column's edge are moved in; without a column they stay.
  auto texte = [&](int64_t x, int64_t y, const std::string& t) {
    int32_t gauche = Pixel(x);
    if (style.column) gauche = InsideColumn(gauche, canvas.TextWidth(t), *style.column);
    canvas.TextOut(gauche, Pixel(y), t);
  };

  canvas.SetPenColor(clBlack);
  if (style.timeLabels) {
    canvas.SetFontName("Arial");
    canvas.SetFontSize(5);
  }
  canvas.MoveTo(box.x, box.y);
  canvas.LineTo(Pixel(px + box.width), box.y);
  if (style.timeLabels) {
    texte(px - style.timeBack, py - style.timeRaise, fixed(static_cast<double>(i0) / Fe, 4, 1) + " s");
    texte(px + box.width - style.timeBack, py - style.timeRaise, fixed(static_cast<double>(i1) / Fe, 4, 1) + " s");
  }

  // Ticks every half second, on multiples of the spacing counted from sample 0.
  const int64_t s = Round(Fe / 2.0);
  if (s >= 1) {
    for (int64_t t = (i0 + s - 1) / s * s; t <= i1; t += s) {
      const int32_t x = X(t);
      canvas.MoveTo(x, box.y);
      canvas.LineTo(x, Pixel(py + style.tickBelow));
      canvas.LineTo(x, Pixel(py - style.tickAbove));
    }
  }

  canvas.SetPenColor(couleur);
  canvas.MoveTo(box.x, box.y);
  int64_t vmax = 0;
  int64_t ip = 0;
  // Points go to the canvas in blocks: one call per block instead of one per sample.
  constexpr int32_t kBlocMax = 1024;
  const int32_t kBloc = std::clamp(style.block, 1, kBlocMax);
  PointPixel bloc[kBlocMax];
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
  const auto emit = [&](PointPixel p) {
    bloc[n++] = p;
    if (n == kBloc) {
      canvas.PolyLineTo(bloc, n);
      n = 0;
    }
  };
  // The column being thinned: its x, and the first, lowest, highest and last
  // samples met in it (index, y).
  struct Seen {
    int64_t i;
    int32_t y;
  };
  int32_t cx = 0;
  Seen first{}, low{}, high{}, last{};
  bool open = false;
  const auto flush = [&] {
    if (!open) return;
    // Screen y grows downwards: the lowest value has the largest y.
    Seen s[4] = {first, low, high, last};
    std::sort(s, s + 4, [](const Seen& a, const Seen& b) { return a.i < b.i; });
    for (int k = 0; k < 4; ++k)
      if (k == 0 || s[k].i != s[k - 1].i) emit({cx, s[k].y});
    open = false;
  };
  for (int64_t i = i0; i <= i1; ++i) {
    const int32_t v = Voie[static_cast<size_t>(i)];
    dx = static_cast<double>(i - i0) * kx;
    if (!(dx > rx - 0.5 && dx < rx + 0.5)) rx = Round(dx);
    Memo& m = memo[static_cast<uint32_t>(v) & (kMemo - 1)];
    if (m.v != v) m = {v, Pixel(Yv(v))};
    if (style.thin) {
      const int32_t x = Pixel(px + rx);
      if (open && x != cx) flush();
      if (!open) {
        cx = x;
        first = low = high = last = {i, m.y};
        open = true;
      } else {
        last = {i, m.y};
        if (m.y > low.y) low = last;
        if (m.y < high.y) high = last;
      }
    } else {
      emit({Pixel(px + rx), m.y});
    }
    if (Abs64(v) > vmax) {
      vmax = Abs64(v);
      ip = i;
    }
  }
  flush();
  canvas.PolyLineTo(bloc, n);

  canvas.SetFontSize(style.labelFontSize);
  if (vmax == 0) return;
  const int32_t vp = Voie[static_cast<size_t>(ip)];
  const std::string label = TexteEtiquette(DonneeAffichee, vp, vmax, static_cast<double>(ip) / Fe, style.wording);
  if (label.empty()) return;
  texte(int64_t{X(ip)} - style.labelBack, vp > 0 ? Yv(vp) - style.labelAbove : Yv(vp) + style.labelBelow, label);
}

void DessineVoie(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                 int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                 double Echelle, Quantity DonneeAffichee) {
  // The trace's column: its axis and the 10-pixel margins either side, which
  // is half the view in the two-column views; the peak label stays inside it,
  // as on the page, instead of running off the view or into the other column.
  const int64_t gauche = std::max<int64_t>(0, int64_t{PositionX} - 10);
  const int64_t droite = std::min<int64_t>(canvas.Width(), int64_t{PositionX} + LargeurAffichage + 10);
  const LabelColumn colonne{static_cast<int32_t>(gauche), static_cast<int32_t>(std::max(gauche, droite))};
  TraceStyle style = ScreenTrace();
  style.column = &colonne;
  DrawTrace(canvas, panneau, Voie, couleur, {PositionX, PositionY, LargeurAffichage, HauteurAffichage}, Echelle,
            DonneeAffichee, style);
}

}  // namespace gvx
