#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

#include "canvas/Canvas.h"

namespace gvx {

// The paint box of the analysis window (PaintBoxSignal): shows the view last
// drawn from a kept picture, so the view survives being covered and moved.
class ZoneDessin : public QWidget {
  Q_OBJECT
 public:
  explicit ZoneDessin(QWidget* parent = nullptr);

  // Draws `vue` into a new picture at the box's current size (in layout
  // pixels, at the screen's device pixel ratio) and keeps it. When `vue`
  // throws, the picture shown before stays and the exception passes through.
  void Dessine(const std::function<void(Canvas&)>& vue);

  // The kept picture (null before the first drawing).
  const QImage& Image() const { return image_; }

 signals:
  // A mouse button pressed at (x, y), in layout pixels of the box.
  void Presse(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;   // shown
  QImage brouillon_;  // drawn into, then swapped with image_
};

}  // namespace gvx
