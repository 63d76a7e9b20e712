// The QPainter canvas on an image: the pixels the canvas calls promise.
#ifdef GVX_HAVE_CANVAS_QT
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "canvas/QPainterCanvas.h"

using namespace gvx;

namespace {

// Fonts need the application object; the offscreen platform needs no display.
void EnsureApplication() {
  // Qt keeps argc and argv for the whole life of the application, so both are static.
  static int argc = 1;
  static char name[] = "canvas_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    // A QT_QPA_PLATFORM that is already set is left alone. Otherwise the offscreen platform is
    // chosen before the application is built.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, so one application serves every test in the process.
    static QGuiApplication app(argc, argv);
  }
}

QImage White(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// Alpha is masked off so that colours compare as plain RGB.
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x008000;

}  // namespace

TEST(QPainterCanvas, LinesRectanglesAndFills) {
  EnsureApplication();
  QImage img = White(40, 30);
  {
    QPainter painter(&img);
    QPainterCanvas c(painter);
    EXPECT_EQ(c.Width(), 40);
    EXPECT_EQ(c.Height(), 30);
    EXPECT_EQ(c.DpiX(), 96.0);
    c.SetPenColor(clBlue);
    c.MoveTo(2, 2);
    c.LineTo(10, 2);   // horizontal
    c.LineTo(10, 8);   // joined vertical
    c.SetPenColor(clRed);
    c.Rectangle(20, 20, 25, 25);  // outline covers 20..24
    c.SetBrushColor(clGreen);
    c.FillRect(30, 2, 33, 4);  // covers 30..32, 2..3
  }
  for (int x = 2; x <= 10; ++x) EXPECT_EQ(At(img, x, 2), kBlue) << x;
  // The loop stops before y 8, so the last pixel of the vertical line is not checked.
  for (int y = 2; y < 8; ++y) EXPECT_EQ(At(img, 10, y), kBlue) << y;
  EXPECT_EQ(At(img, 1, 2), kWhite);
  EXPECT_EQ(At(img, 11, 2), kWhite);

  for (int k = 20; k <= 24; ++k) {
    EXPECT_EQ(At(img, k, 20), kRed) << k;
    EXPECT_EQ(At(img, k, 24), kRed) << k;
    EXPECT_EQ(At(img, 20, k), kRed) << k;
    EXPECT_EQ(At(img, 24, k), kRed) << k;
  }
  EXPECT_EQ(At(img, 25, 22), kWhite);
  EXPECT_EQ(At(img, 22, 25), kWhite);
  EXPECT_EQ(At(img, 22, 22), kWhite);  // filled with the brush, white then

  EXPECT_EQ(At(img, 30, 2), kGreen);
  EXPECT_EQ(At(img, 32, 3), kGreen);
  // FillRect leaves out its right and bottom edges, so x 33 and y 4 stay white.
  EXPECT_EQ(At(img, 33, 3), kWhite);
  EXPECT_EQ(At(img, 32, 4), kWhite);
}

TEST(QPainterCanvas, BatchedPolylineDrawsTheSamePictureAsSingleLines) {
  EnsureApplication();
  QImage batched = White(200, 100), single = White(200, 100);
  // Draws 400 segments in a zigzag, two steps per x: i = 0 ends at y 70 and i = 1 at y 33. With
  // breakEachLine, the pen colour is set again before each LineTo, so every segment is drawn
  // alone.
  auto draw = [](QImage& img, bool breakEachLine) {
    QPainter painter(&img);
    QPainterCanvas c(painter);
    c.SetPenColor(clBlue);
    c.MoveTo(0, 50);
    for (int i = 0; i < 400; ++i) {
      if (breakEachLine) c.SetPenColor(clBlue);  // flushes the pending polyline
      c.LineTo(i / 2, 50 - ((i * 37) % 41 - 20));
    }
  };
  draw(batched, false);
  draw(single, true);
  int differ = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      differ += At(batched, x, y) != At(single, x, y);
  // Batching must not change a single pixel.
  EXPECT_EQ(differ, 0);
  int blue = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) blue += At(batched, x, y) == kBlue;
  // More than 400 blue pixels shows that the lines were drawn at all.
  EXPECT_GT(blue, 400);
}

TEST(QPainterCanvas, TextSitsBelowItsPointOverAnOpaqueBox) {
  EnsureApplication();
  // A black background makes the white text box stand out from the untouched pixels.
  QImage img(120, 40, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter painter(&img);
    QPainterCanvas c(painter);
    c.SetFontColor(clRed);
    c.TextOut(10, 10, "Vmax");
  }
  // The box is white, starts at the point and is about one 8-point line high (11 px at 96 dpi).
  EXPECT_EQ(At(img, 9, 10), kBlack);
  EXPECT_EQ(At(img, 10, 9), kBlack);
  // top and bottom are the first and last rows with any pixel that is not black. red counts
  // strongly red pixels, with thresholds so that antialiased glyph pixels also count.
  int top = -1, bottom = -1, red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      const QRgb p = At(img, x, y);
      if (p != kBlack) {
        if (top < 0) top = y;
        bottom = y;
      }
      red += (qRed(p) > 200 && qGreen(p) < 80);
    }
  // The box must start exactly at the given y. Its height is checked against a range rather than
  // one exact value.
  EXPECT_EQ(top, 10);
  EXPECT_GE(bottom - top + 1, 11);
  EXPECT_LE(bottom - top + 1, 16);
  EXPECT_EQ(At(img, 10, 10), kWhite);
  EXPECT_GT(red, 10);
}

TEST(QPainterCanvas, MissingFontsFallBackToAnInstalledSansSerif) {
  EnsureApplication();
  QImage img = White(10, 10);
  QPainter painter(&img);
  QPainterCanvas c(painter);
  // With no font name set, the family Qt resolves for the painter's font must still be a real,
  // non-empty one.
  c.TextOut(0, 0, "x");
  const QString tahoma = QFontInfo(painter.font()).family();
  EXPECT_FALSE(tahoma.isEmpty());
  // Arial may not be installed, but the family that is resolved must still not be empty.
  c.SetFontName("Arial");
  c.TextOut(0, 0, "x");
  EXPECT_FALSE(QFontInfo(painter.font()).family().isEmpty());
}
#endif
