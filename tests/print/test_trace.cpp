// The printed trace: time window, ticks, time labels, samples and peak label, at 600 dpi.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/Round.h"
#include "print/ImpressionSignal.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

// The box of the velocity-frequency report's first trace: axis from x 7 cm
// (1654 dots) at 12.5 cm (2953), 12.75 cm long (3012), 2.75 cm high (650).
constexpr int32_t kX = 1654, kY = 2953, kL = 3012, kH = 650;

class Trace : public PageTest {
 protected:
  void Draw(Quantity kind = Quantity::Velocity, double scale = 1000) {
    ImpressionSignal(canvas, kPage600, p, Etat.VoieRadiale, clBlue, kX, kY, kL, kH, scale, kind);
  }
  RecordingCanvas::Polyline BlueTrace() { return OnlyTrace(Traces(canvas, clBlue)); }
  // x of the ticks: black vertical lines going down from the axis.
  std::vector<int32_t> Ticks() {
    std::vector<int32_t> out;
    for (auto& s : canvas.Lines())
      if (s.pen == clBlack && s.from.x == s.to.x && s.from.y == kY && s.to.y == kY + 12) out.push_back(s.from.x);
    return out;
  }
  std::vector<RecordingCanvas::Text> Labels() { return canvas.Texts(); }

  RecordingCanvas canvas{kA4Width, kA4Height, 600.0};
};

}  // namespace

TEST_F(Trace, WindowTicksAndTimeLabels) {
  p.EdtTmin = "0.5";
  p.EdtTmax = "2";
  Draw();
  EXPECT_EQ(Axes(canvas, kL), (std::vector<Pt>{{kX, kY}}));
  // Samples 512 to 2048: a tick every 512 samples, each 12 dots down then up.
  const double pasX = kL / 1536.0;
  std::vector<int32_t> ticks;
  for (int t = 512; t <= 2048; t += 512) ticks.push_back(kX + Round((t - 512) * pasX));
  EXPECT_EQ(Ticks(), ticks);
  int upStrokes = 0;
  for (auto& s : canvas.Lines())
    if (s.from.y == kY + 12 && s.to.y == kY - 12) ++upStrokes;
  EXPECT_EQ(upStrokes, 4);

  const auto texts = Labels();
  ASSERT_EQ(texts.size(), 2u);  // no peak: a flat channel has no label
  EXPECT_EQ(texts[0].text, "0.5 s");
  EXPECT_EQ((Pt{texts[0].x, texts[0].y}), (Pt{kX - 47, kY - 94}));
  EXPECT_EQ(texts[1].text, "2.0 s");
  EXPECT_EQ((Pt{texts[1].x, texts[1].y}), (Pt{kX + kL - 47, kY - 94}));
  EXPECT_EQ(texts[0].size, 5);
  EXPECT_EQ(texts[0].fontName, "Arial");

  // The pen starts on the axis's left end; then every sample, flat here.
  const auto trace = BlueTrace();
  ASSERT_EQ(trace.points.size(), 1 + 1537u);
  EXPECT_EQ(trace.points[0], (Pt{kX, kY}));
  EXPECT_EQ(trace.points[1], (Pt{kX, kY}));
  EXPECT_EQ(trace.points.back(), (Pt{kX + kL, kY}));
  EXPECT_EQ(canvas.PenColor(), clBlue);
  EXPECT_EQ(canvas.FontSize(), 7);
}

TEST_F(Trace, WindowCorrections) {
  struct Case {
    std::string tmin, tmax;
    std::string tminAfter, tmaxAfter;
    int32_t points;  // samples drawn
    std::string end;
  };
  const Case cases[] = {
      {"-1", "2", "0.00000", "2", 2049, "2.0 s"},
      {"0", "10", "0", "4.00000", 4096, "4.0 s"},  // 4095 / 1024 s, three digits
      {"3", "1", "3", "1", 4096, "4.0 s"},          // reversed: the whole record
      {"2", "2", "2", "2", 4096, "4.0 s"},          // empty: the whole record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmin + " " + c.tmax);
    canvas.Clear();
    p.EdtTmin = c.tmin;
    p.EdtTmax = c.tmax;
    Draw();
    EXPECT_EQ(p.EdtTmin, c.tminAfter);
    EXPECT_EQ(p.EdtTmax, c.tmaxAfter);
    const auto trace = BlueTrace();
    EXPECT_EQ(trace.points.size(), 1u + c.points);
    EXPECT_EQ(Labels().at(1).text, c.end);
    if (c.tmin == "3") {
      EXPECT_EQ(trace.points.back().x, kX + Round(4095.0 * kL / 4096));  // pasX = L / N
    }
  }
}

TEST_F(Trace, PeakLabelKindsAndPlaces) {
  struct Case {
    Quantity kind;
    double coefAcoustique;
    int32_t v;
    std::string text;  // empty: no label
  };
  const Case cases[] = {
      {Quantity::Velocity, 1, 500, "Vmax : 12.7 mm/s à T 1.000"},
      {Quantity::Velocity, 1, -500, "Vmax : -12.7 mm/s à T 1.000"},
      {Quantity::Pressure, 1, 2, "Pmax : 100 dB at T 1.000"},
      {Quantity::Pressure, 1, -2, "Pmax : 100 dB at T 1.000"},
      {Quantity::WeightedPressure, 1, 2, "Pmax : 100 dBA at T 1.000"},
      {Quantity::Pressure, 1.5, 1000, "Pmax : 1.50 kPa at T 1.000"},
      {Quantity::WeightedPressure, 1.5, 1000, "Pmax : 1.50 kPa at T 1.000"},
      {Quantity::Displacement, 1, 500, "Dmax : 13 microns à T 1.000"},
      {Quantity::Acceleration, 1, 500, "Amax : 0.013 m/s2 à T 1.000"},  // 12.7 mm/s2
      {Quantity::Acceleration106, 1, 500, "Amax : 50.0 mg à T 1.000"},
      {Quantity::None, 1, 500, ""},
  };
  const int32_t peakX = kX + Round(1024 * (kL / 4095.0));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.v));
    canvas.Clear();
    Etat.CoefAcoustique = c.coefAcoustique;
    Etat.VoieRadiale[1024] = c.v;
    Draw(c.kind);
    const auto texts = Labels();
    if (c.text.empty()) {
      EXPECT_EQ(texts.size(), 2u);
      continue;
    }
    ASSERT_EQ(texts.size(), 3u);
    const auto& t = texts[2];
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.size, 7);
    EXPECT_EQ(t.x, peakX - 472);  // 2 cm left of the peak
    const int32_t h = Round(c.v * kH / 1000.0);
    // Above a positive peak (0.5 cm), below a negative one (0.2 cm).
    EXPECT_EQ(t.y, c.v > 0 ? kY - h - 118 : kY - h + 47);
    EXPECT_EQ(BlueTrace().points[1 + 1024], (Pt{peakX, kY - h}));
  }
}

TEST_F(Trace, FirstOfEqualPeaksIsLabelled) {
  Etat.VoieRadiale[1000] = -400;
  Etat.VoieRadiale[2000] = 400;
  Draw();
  const auto t = Labels().at(2);
  EXPECT_EQ(t.text, "Vmax : -10.2 mm/s à T 0.977");
  EXPECT_EQ(t.y, kY + 260 + 47);
}

TEST_F(Trace, ZeroFullScaleDrawsFlat) {
  Etat.VoieRadiale[50] = 300;  // outside the range the peak measure reads
  Draw(Quantity::Velocity, 0);
  const auto trace = BlueTrace();
  for (const auto& pt : trace.points) EXPECT_EQ(pt.y, kY);
  EXPECT_EQ(Labels().at(2).y, kY - 118);
}

TEST_F(Trace, OddRateTicksOnTheRoundedHalfSecond) {
  Etat.FrequenceEchantillonnage = 1025;  // Round(512.5) = 512
  p.EdtTmax = "3";
  Draw();
  const double pasX = kL / 3075.0;
  std::vector<int32_t> ticks;
  for (int t = 0; t <= 3075; t += 512) ticks.push_back(kX + Round(t * pasX));
  EXPECT_EQ(Ticks(), ticks);
}

TEST_F(Trace, TimeBoxThatIsNotANumberStopsBeforeDrawing) {
  p.EdtTmax = "2,5";  // a comma where the separator is a point
  EXPECT_THROW(Draw(), ConversionError);
  EXPECT_TRUE(canvas.Calls().empty());
}
