// Trace routine and raw-signal view on the recording canvas.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "common/Errors.h"
#include "common/Round.h"
#include "views/DessineSignal.h"
#include "views/DessineVoie.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class Trace : public ViewTest {
 protected:
  // One blue trace at x 30..722 on base line 100, 54 pixels for `echelle` counts.
  void Draw(Quantity kind = Quantity::Velocity, double echelle = 1, int32_t hauteur = 54) {
    DessineVoie(canvas, p, Etat.VoieRadiale, clBlue, 30, 100, 692, hauteur, echelle, kind);
  }
  RecordingCanvas::Polyline BlueTrace() { return OnlyTrace(Traces(clBlue)); }
};

}  // namespace

TEST_F(Trace, RawViewAtDesignSize) {
  Etat.VoieAcoustique[2048] = 200;
  Etat.VoieRadiale[1024] = 1000;
  DessineSignal(canvas, p);

  const auto fill = canvas.Rects().at(0);
  EXPECT_FALSE(fill.outlined);
  EXPECT_EQ(fill.brush, clWhite);
  EXPECT_EQ((std::array{fill.x1, fill.y1, fill.x2, fill.y2}), (std::array{0, 0, 732, 594}));

  EXPECT_EQ(BaseLines(692), (std::vector<Pt>{{30, 74}, {30, 222}, {30, 370}, {30, 518}}));

  // Window 0 .. 4.000 s: samples 0 .. 4096, the first zero after the record included.
  const auto red = Traces(clRed).at(0);
  EXPECT_EQ(red.points.size(), 4098u);
  EXPECT_EQ(red.points.front(), (Pt{30, 74}));
  EXPECT_EQ(red.points.back(), (Pt{722, 74}));
  EXPECT_EQ(red.points[2049], (Pt{376, 20}));  // full scale: 54 pixels
  const auto blue = Traces(clBlue);
  ASSERT_EQ(blue.size(), 2u);
  EXPECT_EQ(blue[0].points[1025], (Pt{203, 168}));
  EXPECT_EQ(Traces(clGreen).size(), 1u);

  const auto pmax = TextAt("Pmax : 140 dB at T 2.000");
  ASSERT_TRUE(pmax);
  EXPECT_EQ(pmax->x, 346);
  EXPECT_EQ(pmax->y, 5);
  EXPECT_EQ(pmax->colour, clRed);
  EXPECT_EQ(pmax->size, 8);
  EXPECT_EQ(pmax->background, clWhite);
  const auto vmax = TextAt("Vmax : 25.4 mm/s at T 1.000");
  ASSERT_TRUE(vmax);
  EXPECT_EQ(vmax->colour, clBlue);

  const std::vector<std::pair<std::string, Couleur>> names = {
      {"Acc", clRed}, {"Rad", clBlue}, {"Tran", clBlue}, {"Vert", clGreen}};
  const int32_t ys[] = {69, 217, 365, 513};
  for (size_t k = 0; k < names.size(); ++k) {
    const auto t = TextAt(names[k].first);
    ASSERT_TRUE(t) << names[k].first;
    EXPECT_EQ(t->x, 5);
    EXPECT_EQ(t->y, ys[k]);
    EXPECT_EQ(t->colour, names[k].second);
  }
  EXPECT_EQ(canvas.FontColor(), clBlack);
}

TEST_F(Trace, RawViewScaleFloors) {
  // Quiet ground channels: the count of 0.5 mm/s (20 at CoefVitesse 0.1) is the scale.
  Etat.VoieRadiale[1024] = 10;
  Etat.VoieAcoustique[1024] = 3;  // acoustic floor 15
  DessineSignal(canvas, p);
  EXPECT_EQ(Traces(clBlue).at(0).points[1025], (Pt{203, 222 - 27}));
  EXPECT_EQ(Traces(clRed).at(0).points[1025], (Pt{203, 74 - 11}));

  // Equipment 106: accelerations in mg, floor the count of 10 mg.
  canvas.Clear();
  Etat.NumeroAppareil = 106;
  Etat.CoefVitesse = 1;
  Etat.VoieRadiale[1024] = 5;
  DessineSignal(canvas, p);
  EXPECT_EQ(Traces(clBlue).at(0).points[1025], (Pt{203, 222 - 27}));
  EXPECT_TRUE(TextAt("Amax : 5.000 mg at T 1.000"));
}

// The window read from the boxes, its corrections, and the samples drawn.
TEST_F(Trace, TimeWindowCorrections) {
  struct Case {
    const char* name;
    std::string tmin, tmax;
    int32_t n, tailleFFT;
    int64_t i0, i1;
    std::string tminAfter, tmaxAfter;
  };
  const Case cases[] = {
      {"start before the record", "-1", "4.000", 4096, 4096, 0, 4096, "0.00000", "4.000"},
      {"end past the FFT length", "0.000", "10", 4096, 4096, 0, 4095, "0.000", "4.00000"},
      {"end between the record and the FFT length", "0.000", "6.000", 5000, 8192, 0, 6144, "0.000", "6.000"},
      {"default window of a full record", "0.000", "32.000", 32768, 32768, 0, 32767, "0.000", "32.000"},
      {"window of one instant: the whole record", "1.000", "1.000", 4096, 4096, 0, 4095, "1.000", "1.000"},
      {"end before the start: the whole record", "3", "2", 4096, 4096, 0, 4095, "3", "2"},
      {"huge start", "1e300", "4.000", 4096, 4096, 0, 4095, "1e300", "4.000"},
      {"huge negative start", "-1e300", "1", 4096, 4096, 0, 1024, "0.00000", "1"},
      {"huge end", "0", "1e300", 4096, 4096, 0, 4095, "0", "4.00000"},
      {"inner window", "0.5", "1.5", 4096, 4096, 512, 1536, "0.5", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Clear();
    Etat.NombreEchantillons = c.n;
    Etat.TailleFFT = c.tailleFFT;
    p.EdtTmin = c.tmin;
    p.EdtTmax = c.tmax;
    Etat.VoieRadiale[static_cast<size_t>(c.i0)] = 7;  // marks the first sample drawn
    Draw();
    Etat.VoieRadiale[static_cast<size_t>(c.i0)] = 0;
    const auto t = BlueTrace();
    ASSERT_EQ(t.points.size(), static_cast<size_t>(c.i1 - c.i0 + 2));
    EXPECT_EQ(t.points[1], (Pt{30, 100 - 7 * 54}));
    EXPECT_EQ(t.points.back().x, 722);
    EXPECT_EQ(p.EdtTmin, c.tminAfter);
    EXPECT_EQ(p.EdtTmax, c.tmaxAfter);
  }
}

TEST_F(Trace, TicksEveryHalfSecondFromAMultiple) {
  p.EdtTmin = "0.3";  // sample 307: the first tick is at 512, not 307
  p.EdtTmax = "2.0";
  Draw();
  std::vector<RecordingCanvas::Polyline> ticks;
  for (auto& pl : canvas.Polylines())
    if (pl.pen == clBlack && pl.points.size() == 3) ticks.push_back(pl);
  ASSERT_EQ(ticks.size(), 4u);  // 512, 1024, 1536, 2048
  EXPECT_EQ(ticks[0].points, (std::vector<Pt>{{111, 100}, {111, 105}, {111, 98}}));
  EXPECT_EQ(ticks[3].points[0], (Pt{722, 100}));
  EXPECT_TRUE(canvas.Texts().empty());  // a window of zeros has no label
}

TEST_F(Trace, PeakLabelPlace) {
  struct Case {
    int32_t first, second;  // samples 1000 and 3000
    Pt label;
  };
  // ky = 50 / 100: the peak stands 50 pixels from the base line.
  const int32_t x1000 = 30 + 169 - 30;  // Round(1000 * 692 / 4096) = 169
  const Case cases[] = {
      {100, 0, {x1000, 100 - 50 - 15}},
      {-100, 0, {x1000, 100 + 50 + 5}},
      {-100, 100, {x1000, 100 + 50 + 5}},  // equal peaks: the earlier one
  };
  for (const Case& c : cases) {
    canvas.Clear();
    Etat.VoieRadiale[1000] = c.first;
    Etat.VoieRadiale[3000] = c.second;
    Draw(Quantity::Velocity, 100, 50);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ((Pt{texts[0].x, texts[0].y}), c.label) << texts[0].text;
  }
  EXPECT_EQ(canvas.Texts()[0].text, "Vmax : -2.5 mm/s at T 0.977");
}

// A peak label near either end of a screen trace stays inside the trace's
// column (its axis and 10 pixels either side): not cut by the view's left
// edge, not reaching into the next column; in the middle it stays in place.
TEST_F(Trace, PeakLabelKeptInItsColumn) {
  struct Case {
    int32_t sample;
    int32_t x, width;  // the trace's axis
  };
  const Case cases[] = {{0, 10, 346}, {4095, 10, 346}, {4095, 376, 346}, {2048, 10, 346}};
  for (const Case& c : cases) {
    canvas.Clear();
    Etat.VoieRadiale.fill(0);
    Etat.VoieRadiale[static_cast<size_t>(c.sample)] = -100;
    DessineVoie(canvas, p, Etat.VoieRadiale, clBlue, c.x, 100, c.width, 50, 100, Quantity::Velocity);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const auto& t = texts[0];
    SCOPED_TRACE(t.text);
    const int32_t width = canvas.TextWidth(t.text);
    EXPECT_GE(t.x, c.x - 10);
    EXPECT_LE(t.x + width, c.x + c.width + 10);
    // In the middle: 30 pixels left of the peak, as always.
    if (c.sample == 2048) { EXPECT_EQ(t.x, c.x + Round(2048.0 * c.width / 4096) - 30); }
  }
}

TEST_F(Trace, PeakLabelWording) {
  struct Case {
    Quantity kind;
    double coefAcoustique, coefVitesse;
    int32_t sample;
    std::string label;  // empty: none
  };
  const Case cases[] = {
      {Quantity::Pressure, 1, 0.1, 200, "Pmax : 140 dB at T 2.000"},
      {Quantity::Pressure, 1, 0.1, -200, "Pmax : 140 dB at T 2.000"},
      {Quantity::Pressure, 71, 0.1, 200, "Pmax : 14.20 kPa at T 2.000"},
      {Quantity::WeightedPressure, 1, 0.1, 200, "Pmax : 140 dBA at T 2.000"},
      {Quantity::WeightedPressure, 71, 0.1, -200, "Pmax : 14.20 kPa at T 2.000"},
      {Quantity::Velocity, 1, 0.1, 484, "Vmax : 12.3 mm/s at T 2.000"},
      {Quantity::Velocity, 1, 0.1, -484, "Vmax : -12.3 mm/s at T 2.000"},
      {Quantity::Displacement, 1, 0.1, 1000, "Dmax : 25 microns at T 2.000"},
      {Quantity::Acceleration, 1, 0.1, -1000, "Amax : -25 mm/s2 at T 2.000"},
      {Quantity::Acceleration106, 1, 0.1, 12, "Amax : 1.200 mg at T 2.000"},
      {Quantity::None, 1, 0.1, 484, ""},
      {static_cast<Quantity>(99), 1, 0.1, 484, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + c.label);
    canvas.Clear();
    Etat.CoefAcoustique = c.coefAcoustique;
    Etat.CoefVitesse = c.coefVitesse;
    Etat.VoieRadiale[2048] = c.sample;
    Draw(c.kind);
    const auto texts = canvas.Texts();
    if (c.label.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.label);
    }
  }
}

// Every sample's point is the rounded offset from the left end and the base line,
// ties to even included, whatever the step (more or fewer samples than pixels).
TEST_F(Trace, EverySamplePointIsRoundedOnItsOwn) {
  struct Case {
    int32_t largeur, hauteur;
    double echelle;
    std::string tmax;  // window from 0
    int64_t i1;
  };
  const Case cases[] = {
      {692, 54, 13, "4.000", 4096},  // about six samples per pixel
      {8, 1, 2, "0.015625", 16},     // half a pixel per sample: ties in x and in y
      {1000, 79, 3, "0.009765625", 10},
      {-50, -20, 7, "0.5", 512},
  };
  for (int32_t i = 0; i < 4096; ++i) Etat.VoieRadiale[static_cast<size_t>(i)] = (i / 3) % 7 - 3 + (i % 11 == 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.largeur);
    canvas.Clear();
    p.EdtTmin = "0";
    p.EdtTmax = c.tmax;
    DessineVoie(canvas, p, Etat.VoieRadiale, clBlue, 30, 100, c.largeur, c.hauteur, c.echelle, Quantity::Velocity);
    RecordingCanvas::Polyline t;
    for (auto& pl : canvas.Polylines())
      if (pl.pen == clBlue) t = pl;
    ASSERT_EQ(t.points.size(), static_cast<size_t>(c.i1 + 2));
    const double kx = static_cast<double>(c.largeur) / static_cast<double>(c.i1);
    const double ky = c.hauteur / c.echelle;
    for (int64_t i = 0; i <= c.i1; ++i) {
      const Pt expected{30 + Round(static_cast<double>(i) * kx), 100 - Round(Etat.VoieRadiale[static_cast<size_t>(i)] * ky)};
      ASSERT_EQ(t.points[static_cast<size_t>(i + 1)], expected) << "sample " << i;
    }
  }
}

// Thinned, a trace keeps in each column its first, lowest, highest and last
// point: the same strokes with far fewer points, and the same peak label.
TEST_F(Trace, ThinnedTraceDrawsTheSameStrokes) {
  // Quiet, then a burst, then quiet again with a step.
  for (int32_t i = 0; i < 4096; ++i)
    Etat.VoieRadiale[static_cast<size_t>(i)] =
        i < 1000 ? 0 : i < 2500 ? static_cast<int32_t>((i * 7919) % 61) - 30 + (i == 1777 ? 45 : 0) : (i < 3000 ? 2 : -1);
  struct Column {
    int32_t first, low, high, last;
    bool operator==(const Column&) const = default;
  };
  const auto profile = [](const std::vector<Pt>& points) {
    std::map<int32_t, Column> columns;
    const auto add = [&](Pt q) {
      auto [it, added] = columns.try_emplace(q.x, Column{q.y, q.y, q.y, q.y});
      if (added) return;
      it->second.last = q.y;
      it->second.low = std::max(it->second.low, q.y);
      it->second.high = std::min(it->second.high, q.y);
    };
    for (size_t k = 0; k < points.size(); ++k) {
      add(points[k]);
    }
    return columns;
  };
  struct Case {
    int32_t largeur;
    const char* tmax;
  };
  for (const Case& c : {Case{692, "4.000"}, Case{400, "4.000"}, Case{300, "1.9"}}) {
    SCOPED_TRACE(c.largeur);
    std::vector<Pt> drawn[2];
    std::vector<RecordingCanvas::Text> labels[2];
    for (int thin = 0; thin < 2; ++thin) {
      canvas.Clear();
      p.EdtTmin = "0";
      p.EdtTmax = c.tmax;
      const LabelColumn column{0, 732};
      TraceStyle style = ScreenTrace();
      style.column = &column;
      style.thin = thin == 1;
      DrawTrace(canvas, p, Etat.VoieRadiale, clBlue, {30, 100, c.largeur, 54}, 40, Quantity::Velocity, style);
      drawn[thin] = BlueTrace().points;
      labels[thin] = canvas.TextsStartingWith("Vmax");
    }
    EXPECT_EQ(profile(drawn[1]), profile(drawn[0]));
    EXPECT_EQ(drawn[1].front(), drawn[0].front());
    EXPECT_EQ(drawn[1].back(), drawn[0].back());
    EXPECT_LT(drawn[1].size() * 2, drawn[0].size());
    ASSERT_EQ(labels[1].size(), 1u);
    EXPECT_EQ(labels[1][0].text, labels[0][0].text);
    EXPECT_EQ((Pt{labels[1][0].x, labels[1][0].y}), (Pt{labels[0][0].x, labels[0][0].y}));
  }
}

TEST_F(Trace, SamplesFarBeyondTheScaleStayBounded) {
  Etat.VoieRadiale[10] = INT32_MIN;
  Etat.VoieRadiale[20] = INT32_MAX;
  Draw(Quantity::Velocity, 1e-300);
  for (const auto& pt : BlueTrace().points) {
    EXPECT_LE(std::abs(pt.y), 1 << 20);
    EXPECT_LE(std::abs(pt.x), 1 << 20);
  }
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_LE(std::abs(canvas.Texts()[0].y), 1 << 20);
}

TEST_F(Trace, BadInputStopsWithAMessage) {
  struct Case {
    const char* name;
    std::string tmin, tmax;
    int32_t n, fe;
    const char* message;
  };
  const Case cases[] = {
      {"start not a number", "abc", "4.000", 4096, 1024, "Time window start: 'abc' is not a valid floating point value"},
      {"end empty", "0.000", "", 4096, 1024, "Time window end: '' is not a valid floating point value"},
      {"comma where a point is the separator", "0,5", "4.000", 4096, 1024, "'0,5'"},
      {"record of 0 samples", "0.000", "0.000", 0, 1024, "no samples"},
      {"no sampling rate", "0.000", "4.000", 4096, 0, "sampling rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.Clear();
    p.EdtTmin = c.tmin;
    p.EdtTmax = c.tmax;
    Etat.NombreEchantillons = c.n;
    Etat.FrequenceEchantillonnage = c.fe;
    try {
      Draw();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Traces(clBlue).empty());
  }
}

TEST_F(Trace, RawViewStopsWhereTheInputFails) {
  // A time box that is not a number: the cleared surface and the first name stay.
  p.EdtTmin = "x";
  EXPECT_THROW(DessineSignal(canvas, p), ConversionError);
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0].text, "Acc");

  // A velocity factor of 0: the acoustic row is drawn, the ground rows are not.
  canvas.Clear();
  p.EdtTmin = "0.000";
  Etat.CoefVitesse = 0;
  try {
    DessineSignal(canvas, p);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("velocity factor is 0"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Traces(clRed).size(), 1u);
  EXPECT_FALSE(TextAt("Rad"));

  // So small that the count of 0.5 mm/s does not fit an integer.
  canvas.Clear();
  Etat.CoefVitesse = 1e-300;
  EXPECT_THROW(DessineSignal(canvas, p), Error);
}
