#include "app/ZoneDessin.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/QPainterCanvas.h"

namespace gvx {

namespace {

// The QPainter canvas on a picture of higher pixel density: the painter scales
// by the device pixel ratio, and the views see the layout size they are
// written for instead of the picture's pixel count.
class CanvasMiseEchelle : public Canvas {
 public:
  CanvasMiseEchelle(QPainterCanvas& c, int32_t largeur, int32_t hauteur) : c_(c), w_(largeur), h_(hauteur) {}
  void SetPenColor(Couleur c) override { c_.SetPenColor(c); }
  void SetPenWidth(int32_t p) override { c_.SetPenWidth(p); }
  void SetBrushColor(Couleur c) override { c_.SetBrushColor(c); }
  void SetFontName(const std::string& n) override { c_.SetFontName(n); }
  void SetFontSize(int32_t p) override { c_.SetFontSize(p); }
  void SetFontColor(Couleur c) override { c_.SetFontColor(c); }
  void MoveTo(int32_t x, int32_t y) override { c_.MoveTo(x, y); }
  void LineTo(int32_t x, int32_t y) override { c_.LineTo(x, y); }
  void PolyLineTo(const PointPixel* p, int32_t n) override { c_.PolyLineTo(p, n); }
  void TextOut(int32_t x, int32_t y, const std::string& t) override { c_.TextOut(x, y, t); }
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { c_.Rectangle(x1, y1, x2, y2); }
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { c_.FillRect(x1, y1, x2, y2); }
  int32_t Width() const override { return w_; }
  int32_t Height() const override { return h_; }
  double DpiX() const override { return c_.DpiX(); }
  double DpiY() const override { return c_.DpiY(); }

 private:
  QPainterCanvas& c_;
  int32_t w_, h_;
};

}  // namespace

ZoneDessin::ZoneDessin(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZoneDessin::Dessine(const std::function<void(Canvas&)>& vue) {
  const int32_t largeur = std::max(1, width()), hauteur = std::max(1, height());
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(largeur * ratio)), static_cast<int>(std::ceil(hauteur * ratio)));
  if (brouillon_.size() != pixels) brouillon_ = QImage(pixels, QImage::Format_RGB32);
  brouillon_.setDevicePixelRatio(ratio);
  brouillon_.fill(Qt::white);
  {
    QPainter painter(&brouillon_);
    QPainterCanvas canvas(painter);
    CanvasMiseEchelle echelle(canvas, largeur, hauteur);
    vue(echelle);
    canvas.Flush();
  }
  std::swap(image_, brouillon_);
  update();
}

void ZoneDessin::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
}

void ZoneDessin::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit Presse(p.x(), p.y());
}

}  // namespace gvx
