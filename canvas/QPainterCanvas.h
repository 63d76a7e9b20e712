#pragma once
#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <vector>

#include "canvas/Canvas.h"

namespace gvx {

// Draws the canvas calls with a QPainter that is already active on its device
// (a QImage, a widget's kept picture, a QPdfWriter or a QPrinter). Lines are
// aliased, one device pixel per pen pixel, like the classic raster calls.
// Consecutive LineTo calls are gathered into one polyline and drawn at the
// next other call, at Flush() or when the canvas is destroyed: destroy the
// canvas (or call Flush) before the painter ends.
class QPainterCanvas : public Canvas {
 public:
  explicit QPainterCanvas(QPainter& painter);
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas&) = delete;
  QPainterCanvas& operator=(const QPainterCanvas&) = delete;

  void SetPenColor(Couleur c) override;
  void SetPenWidth(int32_t pixels) override;
  void SetBrushColor(Couleur c) override;
  void SetFontName(const std::string& name) override;
  void SetFontSize(int32_t points) override;
  void SetFontColor(Couleur c) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void PolyLineTo(const PointPixel* points, int32_t count) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  int32_t TextWidth(const std::string& text) const override;
  int32_t Width() const override;
  int32_t Height() const override;
  double DpiX() const override;
  double DpiY() const override;

  // Draws the pending polyline.
  void Flush();

 private:
  void ApplyPen();
  void ApplyFont();

  QPainter& painter_;
  QColor pen_{Qt::black}, brush_{Qt::white}, font_{Qt::black};
  int penWidth_ = 1;
  QFont qfont_;
  bool fontDirty_ = true;
  QPoint current_;
  std::vector<QPoint> pending_;  // the polyline being gathered
};

// Texts measured as a QPainter canvas on `device` draws them, for a page laid
// out before the painter begins. The device must outlive the measure.
TextMeasure MeasureOn(const QPaintDevice& device);

}  // namespace gvx
