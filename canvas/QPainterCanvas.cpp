/*
 * Carries out the canvas calls on a QPainter. Colours are kept as QColors and applied per
 * operation, and the font is passed to the painter only when text is drawn. Lines are gathered in
 * pending_ and drawn as one polyline. Every call other than LineTo and PolyLineTo flushes pending_
 * first, so drawing order survives the delay. Rectangles and text backgrounds use fillRect rather
 * than stroked shapes, so their pixel extent does not depend on Qt's pen geometry.
 */
#include "canvas/QPainterCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPen>
#include <QString>
#include <utility>

namespace gvx {

namespace {
// Room for a whole trace: every sample of a channel and its starting point.
constexpr size_t TailleMaxSignalPoints = 32768 + 2;
QColor ToQColor(Couleur c) { return QColor(c.R, c.G, c.B); }
}  // namespace

// The pen is applied at once, so lines drawn before any SetPenColor come out black and 1 pixel
// wide.
QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter), qfont_(QString::fromLatin1(kPoliceFenetre)) {
  qfont_.setPointSizeF(8);
  // Missing families fall back to the nearest installed sans serif.
  qfont_.setStyleHint(QFont::SansSerif);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBackgroundMode(Qt::TransparentMode);
  ApplyPen();
  // Reserving the largest trace up front avoids reallocations while a channel's points are
  // appended.
  pending_.reserve(TailleMaxSignalPoints);
}

QPainterCanvas::~QPainterCanvas() { Flush(); }

void QPainterCanvas::Flush() {
  // Fewer than two points draw nothing; after the clear, the next line starts again from current_.
  if (pending_.size() > 1) painter_.drawPolyline(pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

void QPainterCanvas::ApplyPen() {
  // Square caps and miter joins make a line cover whole pixels at its ends and corners instead of
  // rounding them.
  QPen pen(pen_);
  pen.setWidth(penWidth_);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
}

void QPainterCanvas::ApplyFont() {
  // The font is sent only when it has changed and text is about to be drawn, so repeated name or
  // size settings cost nothing.
  if (!fontDirty_) return;
  painter_.setFont(qfont_);
  fontDirty_ = false;
}

void QPainterCanvas::SetPenColor(Couleur c) {
  Flush();
  pen_ = ToQColor(c);
  ApplyPen();
}

void QPainterCanvas::SetPenWidth(int32_t pixels) {
  Flush();
  // Widths below 1 become 1, e.g. 0 or -3 both draw one pixel wide.
  penWidth_ = pixels < 1 ? 1 : pixels;
  ApplyPen();
}

void QPainterCanvas::SetBrushColor(Couleur c) {
  Flush();
  brush_ = ToQColor(c);
}

void QPainterCanvas::SetFontName(const std::string& name) {
  Flush();
  qfont_.setFamily(QString::fromStdString(name));
  fontDirty_ = true;
}

void QPainterCanvas::SetFontSize(int32_t points) {
  Flush();
  // A non-positive size leaves the point size unchanged but still marks the font for sending.
  if (points > 0) qfont_.setPointSizeF(points);
  fontDirty_ = true;
}

void QPainterCanvas::SetFontColor(Couleur c) {
  Flush();
  font_ = ToQColor(c);
}

void QPainterCanvas::MoveTo(int32_t x, int32_t y) {
  Flush();
  current_ = QPoint(x, y);
}

void QPainterCanvas::LineTo(int32_t x, int32_t y) {
  // The first segment of a run starts at current_; the later ones continue from the last pending
  // point.
  if (pending_.empty()) pending_.push_back(current_);
  current_ = QPoint(x, y);
  pending_.push_back(current_);
}

void QPainterCanvas::PolyLineTo(const PointPixel* points, int32_t count) {
  if (count <= 0) return;
  if (pending_.empty()) pending_.push_back(current_);
  for (int32_t k = 0; k < count; ++k) pending_.emplace_back(points[k].x, points[k].y);
  // current_ follows the last point, so a later LineTo without a MoveTo continues the same line.
  current_ = pending_.back();
}

void QPainterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  Flush();
  ApplyFont();
  const QString s = QString::fromStdString(text);
  // The metrics use the painter's font on its own device, so the box matches the drawn glyphs at
  // that device's resolution.
  const QFontMetrics fm(painter_.font(), painter_.device());
  // The opaque box spans the text's advance and the font's full cell height.
  painter_.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), brush_);
  // The pen takes the font colour only for drawText; ApplyPen then restores the line pen. y is the
  // top of the box, so the baseline lies one ascent below it.
  painter_.setPen(font_);
  painter_.drawText(QPoint(x, y + fm.ascent()), s);
  ApplyPen();
}

void QPainterCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Flush();
  // Corners are put in order first, so either corner may come first; a rectangle narrower than 1
  // pixel in either direction draws nothing.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  // The outline covers x1 .. x2-1: a stroked QRect spans its size plus the pen.
  const int w = penWidth_;
  // The whole rectangle is filled with the pen colour, then the inside, inset by the pen width,
  // with the brush; e.g. (10,10)-(20,15) with w=1 gives a 10x5 pen area and an 8x3 brush area.
  // When the inside would be empty, only the border colour shows.
  painter_.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), pen_);
  if (x2 - x1 > 2 * w && y2 - y1 > 2 * w)
    painter_.fillRect(QRect(x1 + w, y1 + w, x2 - x1 - 2 * w, y2 - y1 - 2 * w), brush_);
}

void QPainterCanvas::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Flush();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  painter_.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), brush_);
}

// qfont_ is read directly, so the width reflects the latest name and size even before the painter
// has received them.
int32_t QPainterCanvas::TextWidth(const std::string& text) const {
  // The advance TextOut fills its box with.
  return QFontMetrics(qfont_, painter_.device()).horizontalAdvance(QString::fromStdString(text));
}

// The lambda keeps a reference to the device; a non-positive size is measured at 8 points.
TextMeasure MeasureOn(const QPaintDevice& device) {
  return [&device](const std::string& police, int32_t points, const std::string& texte) -> int32_t {
    // The font as the canvas builds it: the family asked for, the nearest sans serif otherwise.
    QFont f(QString::fromStdString(police));
    f.setPointSizeF(points > 0 ? points : 8);
    f.setStyleHint(QFont::SansSerif);
    return QFontMetrics(f, &device).horizontalAdvance(QString::fromStdString(texte));
  };
}

// Without a device the sizes are 0 and the resolution falls back to 96 dpi.
int32_t QPainterCanvas::Width() const { return painter_.device() ? painter_.device()->width() : 0; }
int32_t QPainterCanvas::Height() const { return painter_.device() ? painter_.device()->height() : 0; }
double QPainterCanvas::DpiX() const { return painter_.device() ? painter_.device()->logicalDpiX() : 96.0; }
double QPainterCanvas::DpiY() const { return painter_.device() ? painter_.device()->logicalDpiY() : 96.0; }

}  // namespace gvx
