// The deferred and forwarding canvases make on their target exactly the calls
// they were given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/DeferredCanvas.h"
#include "canvas/ForwardingCanvas.h"
#include "canvas/RecordingCanvas.h"

using namespace gvx;

namespace {

// A little of everything a page holds, in blocks and single lines.
void Draw(Canvas& c) {
  c.SetPenColor(clBlue);
  c.SetPenWidth(6);
  c.SetBrushColor(clWhite);
  c.SetFontName("Arial");
  c.SetFontSize(7);
  c.SetFontColor(clGreen);
  c.MoveTo(10, 20);
  c.LineTo(30, 40);
  const PointPixel bloc[] = {{31, 41}, {32, -42}, {33, 43}};
  // The three points continue the run that the LineTo began, so a recorder sees one polyline of
  // six points: (10, 20), (30, 40), the three block points, and (34, 44).
  c.PolyLineTo(bloc, 3);
  c.LineTo(34, 44);
  c.TextOut(5, 6, "Vmax : 1.0 mm/s à T 0.500");
  c.Rectangle(1, 2, 3, 4);
  c.SetPenColor(Couleur{0, 128, 0});
  c.LineTo(50, 60);
  c.FillRect(-5, -6, 7, 8);
  // An empty text is still a call, so it must be replayed like any other or the call counts would
  // differ.
  c.TextOut(0, 0, "");
}

// The two records are the same only if they hold the same number of calls and each pair matches,
// in order, on operation, coordinates, value, text, and the pen, font and brush settings.
bool SameCalls(const RecordingCanvas& a, const RecordingCanvas& b) {
  if (a.Calls().size() != b.Calls().size()) return false;
  for (size_t k = 0; k < a.Calls().size(); ++k) {
    const auto &x = a.Calls()[k], &y = b.Calls()[k];
    if (x.op != y.op || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 || x.value != y.value ||
        x.colour != y.colour || x.text != y.text || x.pen != y.pen || x.penWidth != y.penWidth ||
        x.fontSize != y.fontSize || x.fontName != y.fontName || x.font != y.font || x.brush != y.brush)
      return false;
  }
  return true;
}

}  // namespace

TEST(DeferredCanvas, ReplaysTheSameCallsAndKeepsTheDeviceMetrics) {
  RecordingCanvas direct(4961, 7016, 600);
  Draw(direct);

  // The fourth argument sets a vertical resolution apart from the horizontal one, so the test can
  // check that both are kept separately.
  DeferredCanvas page(4961, 7016, 600, 300);
  EXPECT_EQ(page.Width(), 4961);
  EXPECT_EQ(page.DpiX(), 600);
  EXPECT_EQ(page.DpiY(), 300);
  Draw(page);
  RecordingCanvas rejoue(4961, 7016, 600);
  page.Replay(rejoue);
  EXPECT_TRUE(SameCalls(direct, rejoue));
  ASSERT_FALSE(rejoue.Polylines().empty());
  EXPECT_EQ(rejoue.Polylines()[0].points.size(), 6u);  // one run across the blocks

  // After Clear nothing is left to replay.
  page.Clear();
  EXPECT_TRUE(page.Empty());
  RecordingCanvas vide;
  page.Replay(vide);
  EXPECT_TRUE(vide.Calls().empty());
}

TEST(ForwardingCanvas, HandsOverEveryCallAndMetric) {
  RecordingCanvas direct(4961, 7016, 600);
  Draw(direct);

  RecordingCanvas cible(4961, 7016, 600);
  // This measure gives a non-zero width that depends on the settings forwarded: Arial at 7 points
  // with "abc" gives (5 + 3) × 7 = 56.
  cible.Measure = [](const std::string& police, int32_t points, const std::string& texte) {
    return static_cast<int32_t>(police.size() + texte.size()) * points;
  };
  ForwardingCanvas relais(cible);
  Draw(relais);
  EXPECT_TRUE(SameCalls(direct, cible));
  EXPECT_EQ(relais.TextWidth("abc"), cible.TextWidth("abc"));
  EXPECT_NE(relais.TextWidth("abc"), 0);
  EXPECT_EQ(relais.Width(), 4961);
  EXPECT_EQ(relais.Height(), 7016);
  EXPECT_EQ(relais.DpiX(), 600);
  EXPECT_EQ(relais.DpiY(), 600);

  // A canvas that changes one thing overrides only that.
  struct Reduit : ForwardingCanvas {
    using ForwardingCanvas::ForwardingCanvas;
    // Only Width is overridden, so every drawing call and every other metric still goes to the
    // target.
    int32_t Width() const override { return 100; }
  };
  RecordingCanvas autre(4961, 7016, 600);
  Reduit reduit(autre);
  Draw(reduit);
  EXPECT_TRUE(SameCalls(direct, autre));
  EXPECT_EQ(reduit.Width(), 100);
  EXPECT_EQ(reduit.Height(), 7016);
}
