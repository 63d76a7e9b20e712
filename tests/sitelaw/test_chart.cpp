// The site law's chart on the recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "canvas/RecordingCanvas.h"
#include "sitelaw/SiteLawChart.h"

using namespace gvx;
using namespace gvx::sitelaw;

namespace {

// The four events of the hand-worked table (log10 SD 1 to 4, log10 PPV 3,
// 2.1, 1.4, 0.5) with a target of 10 mm/s.
SiteLawChartData HandChart() {
  SiteLawChartData d;
  const double sd[] = {10, 100, 1000, 10000}, y[] = {3, 2.1, 1.4, 0.5};
  std::vector<double> sds, peaks;
  for (int i = 0; i < 4; ++i) {
    BlastEvent e;
    e.scaledDistance = sd[i];
    e.peak = std::pow(10.0, y[i]);
    d.events.push_back(e);
    sds.push_back(e.scaledDistance);
    peaks.push_back(e.peak);
  }
  d.law = *FitSiteLaw(sds, peaks, 0.95).law;
  d.target = 10;
  return d;
}

}  // namespace

// Decades 10 to 10^4 across 600 pixels and 1 to 1000 mm/s up 400: each
// event's square sits on its point, the target is a level line, the bound
// lies above the law wherever both are drawn; sizes follow the resolution.
TEST(SiteLawChart, EventsLawBoundAndTargetWhereTheyBelong) {
  const SiteLawChartData d = HandChart();
  const ChartRange r = RangeOf(d);
  EXPECT_EQ(r.xLow, 1);
  EXPECT_EQ(r.xHigh, 4);
  EXPECT_EQ(r.yLow, 0);
  EXPECT_EQ(r.yHigh, 3);
  for (const auto& [dpi, half] : {std::pair{96.0, 3}, {300.0, 9}}) {
    SCOPED_TRACE(dpi);
    RecordingCanvas c(800, 600, dpi);
    DrawSiteLawChart(c, d, ChartBox{100, 50, 700, 450});
    // Centres: x = 100 + 200 per decade; y = 450 - 400/3 per decade, rounded.
    const int32_t cx[] = {100, 300, 500, 700}, cy[] = {50, 170, 263, 383};
    std::vector<RecordingCanvas::Rect> squares;
    for (const auto& rect : c.Rects())
      if (rect.brush == clBlue) squares.push_back(rect);
    ASSERT_EQ(squares.size(), 5u);  // the last is the legend's
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(squares[i].x1, cx[i] - half);
      EXPECT_EQ(squares[i].y1, cy[i] - half);
      EXPECT_EQ(squares[i].x2, cx[i] + half + 1);
      EXPECT_EQ(squares[i].y2, cy[i] + half + 1);
    }
    std::map<int32_t, int32_t> law;  // x -> y of the black line
    std::vector<PointPixel> bound, target;
    for (const auto& p : c.Polylines()) {
      if (p.points.size() < 100) continue;  // ticks, grid, frame and legend are short
      if (p.pen == clBlack)
        for (const auto& q : p.points) law[q.x] = q.y;
      else if (p.pen == clRed)
        bound.insert(bound.end(), p.points.begin(), p.points.end());
      else if (p.pen == clGreen)
        target.insert(target.end(), p.points.begin(), p.points.end());
    }
    ASSERT_EQ(law.size(), 201u);
    EXPECT_EQ(law.begin()->second, 450 - static_cast<int32_t>(std::lround(2.98 * 400 / 3)));
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(target.front().x, 100);
    EXPECT_EQ(target.back().x, 700);
    for (const auto& q : target) EXPECT_EQ(q.y, 317);
    // The bound leaves the chart at its top left (above 1000 mm/s) and is drawn from there.
    ASSERT_GT(bound.size(), 150u);
    EXPECT_LT(bound.size(), 201u);
    for (const auto& q : bound) {
      ASSERT_TRUE(law.count(q.x)) << q.x;
      EXPECT_LT(q.y, law[q.x]) << q.x;
    }
  }
}

TEST(SiteLawChart, LawInWords) {
  const auto words = LawInWords(HandChart());
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "PPV = 6310 x SD^-0.820 mm/s");
  EXPECT_EQ(words[1], "4 events, R2 0.9976, s 0.0632 in log10 units");
  EXPECT_EQ(words[2], "upper bound at 95.0 %: t 2.920 with 2 degrees of freedom");

  // Below an R2 of 0.5 the words say the law explains little; at 0.5 and
  // for an undefined R2 (every peak equal) they do not.
  const struct {
    double r2;
    bool weak;
  } cases[] = {{0.49, true}, {0.5, false}, {std::nan(""), false}};
  for (const auto& c : cases) {
    SiteLawChartData d = HandChart();
    d.law.r2 = c.r2;
    const auto w = LawInWords(d);
    ASSERT_EQ(w.size(), c.weak ? 4u : 3u) << c.r2;
    if (c.weak) { EXPECT_NE(w[3].find("explains little"), std::string::npos); }
  }
}
