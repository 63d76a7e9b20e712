// The velocity-frequency chart and the spectrum panel, and their report pages, at 600 dpi.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analyses/RegulatoryCurve.h"
#include "common/Errors.h"
#include "common/Round.h"
#include "print/ChartReports.h"
#include "PrintTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class PrintedCharts : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    RemplitCourbeReglementaire();
  }
  // Centres of the marker squares, with their half size checked.
  std::vector<Pt> Squares() {
    std::vector<Pt> out;
    for (auto& r : canvas.Rects()) {
      EXPECT_EQ(r.x2 - r.x1, 24);
      EXPECT_EQ(r.y2 - r.y1, 24);
      EXPECT_EQ(r.brush, clWhite);
      EXPECT_TRUE(r.outlined);
      out.push_back({(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2});
    }
    return out;
  }
  bool HasLine(Pt a, Pt b) {
    for (auto& s : canvas.Lines())
      if (s.from == a && s.to == b) return true;
    return false;
  }
  RecordingCanvas canvas{kA4Width, kA4Height, 600.0};
};

}  // namespace

TEST_F(PrintedCharts, VelocityFrequencyChartGeometry) {
  // The first chart: centred at 12.5 cm (2953); W = H = Round(5.5 cm) = 1299,
  // x0 = 295, the horizontal axis at 2953 + Round(649.5) = 3603.
  TableauCourbeVitesseFrequence t{};
  t[0] = {10, 10};
  t[1] = {150, 5};  // beyond 100 Hz: left out
  t[2] = {100, 1};
  t[3] = {20, 0};   // no logarithm: left out
  t[4] = {0, 3};    // ends the table
  t[5] = {20, 2};
  ImprimeTableauVitesseFrequence(canvas, kPage600, t, clBlue, 2953, true);
  const int32_t yb = 3603;

  EXPECT_TRUE(HasLine({295, yb}, {295, 2953 - 650}));
  EXPECT_TRUE(HasLine({295, yb}, {1594, yb}));
  EXPECT_TRUE(HasLine({945, yb}, {945, yb - 24}));     // 10 Hz tick
  EXPECT_TRUE(HasLine({1594, yb}, {1594, yb - 24}));   // 100 Hz tick
  EXPECT_TRUE(HasLine({272, yb - 866}, {295, yb - 866}));  // 10 mm/s, two thirds of H up
  EXPECT_TRUE(HasLine({272, yb - 1299}, {295, yb - 1299}));

  const auto title = TextAt(canvas, "Frecuency Velocity Curve French Regulation 22/09/94");
  ASSERT_TRUE(title);
  EXPECT_EQ((Pt{title->x, title->y}), (Pt{295, 2835 - 650}));
  EXPECT_EQ(title->size, 7);
  const auto ten = TextAt(canvas, "10 mm/s");
  ASSERT_TRUE(ten);
  EXPECT_EQ((Pt{ten->x, ten->y}), (Pt{307, yb - 866 - 24}));
  EXPECT_EQ(ten->size, 5);
  EXPECT_EQ(TextAt(canvas, "0.1 mm/s").value().y, yb + 12);
  EXPECT_EQ(TextAt(canvas, "100 Hz").value().x, 1594);

  // Squares for (10 Hz, 10 mm/s) and (100 Hz, 1 mm/s) only, on the log scales.
  const auto squares = Squares();
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0].x, 945);
  EXPECT_NEAR(squares[0].y, yb - 866, 1);
  EXPECT_EQ(squares[1].x, 1594);
  EXPECT_NEAR(squares[1].y, yb - 433, 1);
  EXPECT_EQ(canvas.Rects()[0].pen, clBlue);

  // The limit curve in black through every pair of the regulation.
  int32_t pairs = 1;
  while (Etat.CourbeReglementaire[static_cast<size_t>(pairs)].first != 0) ++pairs;
  bool found = false;
  for (auto& pl : canvas.Polylines())
    if (pl.pen == clBlack && static_cast<int32_t>(pl.points.size()) == pairs) {
      found = true;
      const auto [f, v] = Etat.CourbeReglementaire[0];
      EXPECT_EQ(pl.points[0].x, 295 + Round(std::log(f) * 1299 / std::log(100.0)));
    }
  EXPECT_TRUE(found);
}

TEST_F(PrintedCharts, OnlyTheFirstChartHasTheTitle) {
  TableauCourbeVitesseFrequence empty{};
  ImprimeTableauVitesseFrequence(canvas, kPage600, empty, clGreen, Round(24.5 * 600 / 2.54));
  EXPECT_FALSE(TextAt(canvas, "Frecuency Velocity Curve French Regulation 22/09/94"));
  EXPECT_TRUE(canvas.Rects().empty());
  EXPECT_EQ(canvas.PenColor(), clGreen);
  EXPECT_EQ(canvas.FontSize(), 5);
}

TEST_F(PrintedCharts, SpectrumBandAndPeak) {
  struct Case {
    double step;
    int32_t first, last, peak;
    std::string label;
  };
  const Case cases[] = {{0.25, 4, 400, 49, "12 Hz"}, {0.3, 4, 333, 100, "30 Hz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    canvas.Clear();
    Etat.PasFrequence = c.step;
    for (auto& z : Etat.DFTRadiale) z = {1, 0};
    Etat.DFTRadiale[static_cast<size_t>(c.peak)] = {3, 4};  // modulus 5
    Etat.DFTRadiale[static_cast<size_t>(c.last) + 1] = {100, 0};  // outside the band
    // Panel centred at 16.25 cm (3839): W = H = 945, axis at 3839 + 472.
    ImprimeAnalyseFFT(canvas, kPage600, Etat.DFTRadiale, clBlue, 3839);
    const int32_t yb = 3839 + 472;
    const auto curve = Traces(canvas, clBlue).at(0).points;
    ASSERT_EQ(curve.size(), static_cast<size_t>(c.last - c.first + 1));
    EXPECT_EQ(curve.front(), (Pt{295, yb - 189}));  // first bin on the vertical axis, 1/5 of H
    EXPECT_EQ(curve[static_cast<size_t>(c.peak - c.first)],
              (Pt{295 + Round(c.peak * c.step * 945 / 100), yb - 945}));
    EXPECT_EQ(curve.back().x, 295 + Round(c.last * c.step * 945 / 100));
    const auto t = TextAt(canvas, c.label);
    ASSERT_TRUE(t);
    EXPECT_EQ((Pt{t->x, t->y}), (Pt{295 + Round(945 / 100.0 * std::stoi(c.label)), 3839 - 472 - 47}));
    EXPECT_EQ(t->size, 7);
  }
  // Axis labels: 0Hz .. 100Hz under the ticks, every 25 Hz.
  for (int c = 0; c <= 4; ++c) {
    const auto t = TextAt(canvas, std::to_string(25 * c) + "Hz");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, 295 + Round(9.45 * 25 * c) - 24);
    EXPECT_EQ(t->size, 4);
    EXPECT_EQ(t->fontName, "Arial");
  }
}

TEST_F(PrintedCharts, SilentSpectrumDrawsFlatWithoutPeakLabel) {
  ImprimeAnalyseFFT(canvas, kPage600, Etat.DFTVerticale, clGreen, 3839);
  const auto curve = Traces(canvas, clGreen).at(0).points;
  for (const auto& pt : curve) EXPECT_EQ(pt.y, 3839 + 472);
  for (const auto& t : canvas.Texts()) EXPECT_EQ(t.text.find(" Hz"), std::string::npos) << t.text;
}

TEST_F(PrintedCharts, ReportPages) {
  Etat.CourbeVFRadiale[0] = {10, 1};
  RecordingJob vf;
  ImprimeSignalCourbe(vf, p);
  // Three charts, then three traces from 7 cm, 12.75 cm long.
  EXPECT_EQ(Axes(vf.page, 3012), (std::vector<Pt>{{1654, 2953}, {1654, 4370}, {1654, 5787}}));
  EXPECT_EQ(vf.page.TextsStartingWith("Frecuency Velocity Curve").size(), 1u);
  EXPECT_EQ(vf.page.Rects().size(), 1u);

  RecordingJob fft;
  ImprimeSignalavecFFT(fft, p);
  EXPECT_EQ(Axes(fft.page, 3248), (std::vector<Pt>{{1417, 2776}, {1417, 3839}, {1417, 4902}, {1417, 5965}}));
  EXPECT_EQ(Axes(fft.page, 945 + 0).size(), 4u);  // the four panels' horizontal axes

  Etat.PasFrequence = 0;
  RecordingJob refus;
  EXPECT_THROW(ImprimeSignalavecFFT(refus, p), Error);
  EXPECT_EQ(refus.begun, 0);
}
