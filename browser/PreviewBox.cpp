/*
 * Draws the preview once into a kept QImage. Each paint event copies the image onto the widget,
 * and a resize carries the old picture over unscaled. The painter drawing into the image is closed
 * before update() asks for a repaint.
 */
#include "browser/PreviewBox.h"

#include <QPainter>
#include <QResizeEvent>

#include "browser/Preview.h"
#include "canvas/QPainterCanvas.h"

namespace gvx {

// The paint event paints every pixel itself, so Qt's background erase is skipped.
PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PreviewBox::Dessine(const ApercuEnregistrement& apercu) {
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::white);
  {
    QPainter p(&image_);
    QPainterCanvas c(p);
    preview::InitialisationCanvas(c);
    preview::AfficheSignal(c, apercu);
  }
  update();
}

void PreviewBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // Any part of the widget the image does not cover shows the window colour.
  p.fillRect(event->rect(), palette().window());
  p.drawImage(event->rect().topLeft(), image_, event->rect());
}

// A new size keeps the picture drawn so far (the next click draws at the new size).
void PreviewBox::resizeEvent(QResizeEvent* event) {
  if (!image_.isNull() && image_.size() != event->size()) {
    QImage nouvelle(event->size(), QImage::Format_RGB32);
    nouvelle.fill(Qt::white);
    QPainter p(&nouvelle);
    // The old picture keeps its pixels at the top-left: it is neither scaled nor redrawn.
    p.drawImage(0, 0, image_);
    p.end();
    image_ = nouvelle;
  }
  QWidget::resizeEvent(event);
}

}  // namespace gvx
