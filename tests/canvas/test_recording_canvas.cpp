// The recording canvas keeps calls, settings and groups lines as they were drawn.
#include <gtest/gtest.h>

#include "canvas/RecordingCanvas.h"

using namespace gvx;
using Pt = RecordingCanvas::Point;

TEST(RecordingCanvas, PolylinesBreakAtMovesAndAtAnyOtherCall) {
  RecordingCanvas c(100, 50);
  c.MoveTo(1, 1);
  c.LineTo(2, 2);
  c.LineTo(3, 1);
  c.MoveTo(10, 10);  // a new run
  c.LineTo(11, 10);
  // The colour change ends the run. The next line starts a new run at the current point (11, 10).
  c.SetPenColor(clRed);  // the run goes on from the current point, in red
  c.LineTo(12, 12);
  // TextOut ends the red run after (12, 12).
  c.TextOut(0, 0, "x");
  c.MoveTo(5, 5);  // a move with no line is no polyline
  c.MoveTo(6, 6);
  c.LineTo(7, 7);

  // Four runs: one before the move, one after it, the red one, and the last. The lone MoveTo (5,
  // 5) adds none.
  const auto pl = c.Polylines();
  ASSERT_EQ(pl.size(), 4u);
  EXPECT_EQ(pl[0].points, (std::vector<Pt>{{1, 1}, {2, 2}, {3, 1}}));
  EXPECT_EQ(pl[1].points, (std::vector<Pt>{{10, 10}, {11, 10}}));
  EXPECT_EQ(pl[2].points, (std::vector<Pt>{{11, 10}, {12, 12}}));
  EXPECT_EQ(pl[2].pen, clRed);
  EXPECT_EQ(pl[3].points, (std::vector<Pt>{{6, 6}, {7, 7}}));

  const auto lines = c.Lines();
  // Lines lists single segments: two from the first run and one from each of the others, five in
  // all.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].from, (Pt{11, 10}));
  EXPECT_EQ(lines[3].to, (Pt{12, 12}));
  // With no pen colour set, the pen is black.
  EXPECT_EQ(lines[0].pen, clBlack);
}

TEST(RecordingCanvas, TextsAndRectanglesCarryTheSettingsInForce) {
  RecordingCanvas c(732, 594);
  EXPECT_EQ(c.Width(), 732);
  EXPECT_EQ(c.Height(), 594);
  EXPECT_EQ(c.DpiX(), 96.0);
  c.TextOut(3, 4, "default");
  c.SetFontName("Arial");
  c.SetFontSize(5);
  c.SetFontColor(clGreen);
  c.TextOut(5, 6, "Vmax : 1.0");
  c.SetPenColor(clBlue);
  c.SetPenWidth(6);
  c.Rectangle(1, 2, 5, 6);
  c.SetBrushColor(clRed);
  c.FillRect(0, 0, 10, 10);

  const auto t = c.Texts();
  ASSERT_EQ(t.size(), 2u);
  // The first text carries the defaults: Tahoma 8 in black on a white background.
  EXPECT_EQ(t[0].fontName, "Tahoma");
  EXPECT_EQ(t[0].size, 8);
  EXPECT_EQ(t[0].colour, clBlack);
  EXPECT_EQ(t[0].background, clWhite);
  EXPECT_EQ(t[1].fontName, "Arial");
  EXPECT_EQ(t[1].size, 5);
  EXPECT_EQ(t[1].colour, clGreen);
  // Texts are matched by prefix, so a prefix longer than the text drawn finds nothing.
  EXPECT_EQ(c.TextsStartingWith("Vmax").size(), 1u);
  EXPECT_TRUE(c.TextsStartingWith("Vmax : 1.0 mm").empty());

  const auto r = c.Rects();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].outlined);
  EXPECT_EQ(r[0].pen, clBlue);
  EXPECT_EQ(r[0].brush, clWhite);
  EXPECT_EQ((std::array{r[0].x1, r[0].y1, r[0].x2, r[0].y2}), (std::array{1, 2, 5, 6}));
  EXPECT_FALSE(r[1].outlined);
  EXPECT_EQ(r[1].brush, clRed);
  // Counting the settings calls too, call 7 is the Rectangle, and it carries the pen width 6.
  EXPECT_EQ(c.Calls()[7].penWidth, 6);

  c.Clear();
  EXPECT_TRUE(c.Calls().empty());
  c.LineTo(1, 1);  // settings survive Clear
  EXPECT_EQ(c.Lines()[0].pen, clBlue);
}
