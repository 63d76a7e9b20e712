#include "app/ZoneDessin.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas/ForwardingCanvas.h"
#include "canvas/QPainterCanvas.h"

namespace gvx {

namespace {

// The QPainter canvas on a picture of higher pixel density: the painter scales
// by the device pixel ratio, and the views see the layout size they are
// written for instead of the picture's pixel count.
class LayoutSizeCanvas : public ForwardingCanvas {
 public:
  LayoutSizeCanvas(Canvas& c, int32_t width, int32_t height) : ForwardingCanvas(c), w_(width), h_(height) {}
  int32_t Width() const override { return w_; }
  int32_t Height() const override { return h_; }

 private:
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
    LayoutSizeCanvas echelle(canvas, largeur, hauteur);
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
