// Velocity-frequency plot and view on the recording canvas.
#include <gtest/gtest.h>

#include <map>

#include "views/VelocityFrequencyView.h"
#include "ViewTestSupport.h"

using namespace gvx;
using namespace gvx::test;

namespace {

class VelocityFrequency : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    const std::pair<double, double> limite[] = {{1.0, 2.0}, {5.0, 10.0}, {30.0, 10.0}, {100.0, 33.3}};
    for (size_t k = 0; k < 4; ++k) Etat.CourbeReglementaire[k] = limite[k];
  }
  TableauCourbeVitesseFrequence table{};
};

}  // namespace

TEST_F(VelocityFrequency, AxesTicksAndLabelsAtDesignSize) {
  DessineTableauVitesseFrequence(canvas, table, clBlue, 99);  // first row: r = 158, h = 79

  std::map<int, int> xf;  // tick frequency -> x
  std::map<int, int> yt;  // tick velocity -> y
  const int freqs[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const int vels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  std::vector<RecordingCanvas::Segment> ft, vt;
  for (auto& s : canvas.Lines()) {
    if (s.from.y == 178 && s.to.y == 173 && s.from.x == s.to.x) ft.push_back(s);
    if (s.from.x == 15 && s.to.x == 20 && s.from.y == s.to.y) vt.push_back(s);
  }
  ASSERT_EQ(ft.size(), std::size(freqs));
  ASSERT_EQ(vt.size(), std::size(vels));
  for (size_t k = 0; k < ft.size(); ++k) xf[freqs[k]] = ft[k].from.x;
  for (size_t k = 0; k < vt.size(); ++k) yt[vels[k]] = vt[k].from.y;
  EXPECT_EQ(xf[2], 44);
  EXPECT_EQ(xf[5], 76);
  EXPECT_EQ(xf[10], 100);
  EXPECT_EQ(xf[30], 138);
  EXPECT_EQ(xf[100], 180);
  EXPECT_EQ(yt[1], 125);
  EXPECT_EQ(yt[2], 109);
  EXPECT_EQ(yt[10], 73);

  // Axes: x 20..180 at the bottom line 178, y 178..20.
  const auto lines = canvas.Lines();
  EXPECT_EQ(lines[0].from, (Pt{20, 178}));
  EXPECT_EQ(lines[0].to, (Pt{20, 20}));
  EXPECT_EQ(lines[1].to, (Pt{180, 178}));

  const std::vector<std::tuple<std::string, int, int>> labels = {
      {"1 Hz", 22, 168},   {"5 Hz", 76, 168},   {"30 Hz", 138, 168}, {"100 Hz", 180, 168},  {"0.1 mm/s", 5, 183},
      {"2 mm/s", 5, 104}, {"10 mm/s", 5, 68}, {"33 mm/s", 5, 40},  {"100 mm/s", 5, 15}};
  const auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), labels.size());
  for (size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(texts[k].text, std::get<0>(labels[k]));
    EXPECT_EQ((Pt{texts[k].x, texts[k].y}), (Pt{std::get<1>(labels[k]), std::get<2>(labels[k])})) << texts[k].text;
    EXPECT_EQ(texts[k].size, 5);
  }

  // The limit curve uses the yc form: 10 mm/s at 72, one pixel above its tick.
  const auto curve = canvas.Polylines().back();
  EXPECT_EQ(curve.pen, clBlack);
  EXPECT_EQ(curve.points, (std::vector<Pt>{{20, 109}, {76, 72}, {138, 72}, {180, 45}}));
  EXPECT_TRUE(canvas.Rects().empty());  // empty table: no squares
}

TEST_F(VelocityFrequency, SquaresUpTo100HzUntilTheFirstZeroFrequency) {
  table[0] = {100.0, 10.0};  // yc(10) = 72
  table[1] = {100.5, 10.0};  // past 100 Hz: skipped
  table[2] = {10.0, 33.0};   // yc(33) = 45
  table[3] = {2.0, 2.0};     // yc(2) = 109
  table[4] = {5.0, 0.0};     // no place on a log axis: skipped
  table[6] = {50.0, 5.0};    // after the end of the list
  DessineTableauVitesseFrequence(canvas, table, clGreen, 99);
  const auto rects = canvas.Rects();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ((std::array{rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2}), (std::array{178, 70, 182, 74}));
  EXPECT_EQ((std::array{rects[1].x1, rects[1].y1}), (std::array{98, 43}));
  EXPECT_EQ((std::array{rects[2].x1, rects[2].y1}), (std::array{42, 107}));
  for (auto& r : rects) {
    EXPECT_TRUE(r.outlined);
    EXPECT_EQ(r.pen, clGreen);
    EXPECT_EQ(r.brush, clWhite);
  }

  // A full table: every entry is drawn and reading stops at its end.
  canvas.Clear();
  table.fill({50.0, 5.0});
  DessineTableauVitesseFrequence(canvas, table, clBlue, 99);
  EXPECT_EQ(canvas.Rects().size(), 1001u);
}

TEST_F(VelocityFrequency, ViewRowsAndTraces) {
  Etat.VoieRadiale[2048] = 1000;
  Etat.CourbeVFVerticale[0] = {10.0, 10.0};
  DessineSignalCourbeVitesseFrequence(canvas, p);
  EXPECT_EQ(BaseLines(532), (std::vector<Pt>{{200, 99}, {200, 297}, {200, 495}}));
  const auto blue = Traces(clBlue);
  ASSERT_EQ(blue.size(), 2u);
  EXPECT_EQ(blue[0].points[2049], (Pt{466, 20}));  // 79 pixels at full scale
  ASSERT_EQ(Traces(clGreen).size(), 1u);
  ASSERT_EQ(canvas.Rects().size(), 2u);  // the white fill and one green square in the third plot
  EXPECT_EQ(canvas.Rects()[1].y1, 495 + 26 - 53 - 2);
  EXPECT_TRUE(TextAt("Vmax : 25.4 mm/s at T 2.000"));
  EXPECT_EQ(canvas.TextsStartingWith("1 Hz").size(), 3u);
}

// The one chart routine draws screen and page; where they differ is a style
// field. A limit curve whose first pair cannot be placed: the screen's rule
// draws no curve, the page's starts at the first pair it can place.
TEST_F(VelocityFrequency, LimitCurveStartFollowsTheStyle) {
  Etat.CourbeReglementaire[0] = {1.0, 0.0};  // no logarithm
  struct Case {
    bool fromFirstPair;
    size_t points;  // of the black curve; 0: none
  };
  const Case cases[] = {{true, 0}, {false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromFirstPair);
    canvas.Clear();
    ChartStyle style = ScreenChart(594);
    style.curveFromFirstPair = c.fromFirstPair;
    DrawChart(canvas, table, clBlue, 99, style);
    size_t points = 0;
    for (const auto& p : canvas.Polylines())
      if (p.pen == clBlack && p.points.size() > 2) points = p.points.size();
    EXPECT_EQ(points, c.points);
  }
}
