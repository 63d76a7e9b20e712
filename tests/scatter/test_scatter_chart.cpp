// The delay scatter's chart: its bars, its ticks, and where P50 and P95 are marked.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/RecordingCanvas.h"
#include "scatter/ScatterChart.h"

namespace gvx::scatter {
namespace {

TEST(ScatterChart, HistogramBars) {
  struct Case {
    std::vector<double> values;
    int32_t bins;
    double low, width;
    std::vector<int64_t> counts;
  };
  for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 1, 1.8, {2, 2, 2, 2, 2}},
                        Case{{0, 0, 0, 4}, 2, 0, 2, {3, 1}},  // the largest falls in the last bar
                        Case{{5, 5}, 4, 4.875, 0.05, {0, 0, 2, 0}},  // all equal: a bar in the middle
                        Case{{}, 3, 0, 1, {0, 0, 0}}}) {
    const Histogram h = HistogramOf(c.values, c.bins);
    EXPECT_DOUBLE_EQ(h.low, c.low);
    EXPECT_DOUBLE_EQ(h.width, c.width);
    EXPECT_EQ(h.counts, c.counts) << ::testing::PrintToString(c.values);
  }
}

TEST(ScatterChart, TickSteps) {
  struct Case {
    double range;
    int32_t most;
    double step;
  };
  for (const Case& c : {Case{9, 10, 1}, Case{10, 10, 1}, Case{11, 10, 2}, Case{0.3, 8, 0.05}, Case{450, 8, 100},
                        Case{21, 10, 5}}) {
    EXPECT_DOUBLE_EQ(TickStep(c.range, c.most), c.step) << c.range << " in " << c.most;
  }
}

TEST(ScatterChart, PercentilesMarkedWhereTheyFall) {
  ChartData d;
  d.ppv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  d.spread = SpreadOf(d.ppv);  // P50 5.5, P95 9.55
  RecordingCanvas c(1100, 700);
  DrawScatterChart(c, d, ChartBox{100, 50, 1000, 650});  // 1 to 10 across 900 pixels
  auto vertical = [&](Couleur pen, int32_t x) {
    const auto lines = c.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const RecordingCanvas::Segment& s) {
      return s.pen == pen && s.from.x == x && s.to.x == x && s.from.y == 50 && s.to.y == 650;
    });
  };
  EXPECT_TRUE(vertical(clGreen, 550));
  EXPECT_TRUE(vertical(clRed, 955));
  // Five bars of two trials, each from its bin's start to the next.
  std::vector<RecordingCanvas::Rect> rects = c.Rects();
  std::erase_if(rects, [](const RecordingCanvas::Rect& r) { return r.pen != clBlue; });  // the legend's box
  ASSERT_EQ(rects.size(), 5u);
  EXPECT_EQ(rects.front().x1, 100);
  EXPECT_EQ(rects.back().x2, 1001);
  EXPECT_EQ(c.TextsStartingWith("P50 5.50 mm/s").size(), 1u);
}

// A limit on an end of the range is drawn inside the frame, one step in.
TEST(ScatterChart, LimitOnAnEndStaysInsideTheFrame) {
  struct Case {
    double limit;
    int32_t x;  // 1 to 10 and one more step of 1 across 900 pixels
  };
  for (const Case& k : {Case{10, 910}, Case{1, 190}}) {
    ChartData d;
    d.ppv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    d.spread = SpreadOf(d.ppv);
    d.limit = k.limit;
    RecordingCanvas c(1100, 700);
    DrawScatterChart(c, d, ChartBox{100, 50, 1000, 650});
    const auto lines = c.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const RecordingCanvas::Segment& s) {
      return s.pen == clBlack && s.from.x == k.x && s.to.x == k.x && s.from.y == 50 && s.to.y == 650;
    })) << k.limit;
  }
}

}  // namespace
}  // namespace gvx::scatter
