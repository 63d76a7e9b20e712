#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/Canvas.h"

namespace gvx {

// A canvas that draws nothing and keeps every call with its arguments and the
// settings in force, so tests can assert the exact points, texts and rectangles.
// Blocks of points (PolyLineTo) are kept as the LineTo calls they stand for.
class RecordingCanvas : public Canvas {
 public:
  enum class Op { PenColor, PenWidth, BrushColor, FontName, FontSize, FontColor, MoveTo, LineTo, TextOut, Rectangle, FillRect };

  using Point = PointPixel;

  // One call. x1/y1 hold the point of MoveTo/LineTo/TextOut and the first
  // corner of a rectangle; `value` the width or size; `colour` a set colour.
  struct Call {
    Op op;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t value = 0;
    Couleur colour;
    std::string text;
    // Settings in force when the call was made.
    Couleur pen, brush, font;
    int32_t penWidth = 1, fontSize = 8;
    std::string fontName;
  };

  // A line from the current point, as LineTo drew it.
  struct Segment {
    Point from, to;
    Couleur pen;
    int32_t penWidth = 1;
  };

  // A run of joined lines: a MoveTo (or the current point) followed by LineTo calls.
  struct Polyline {
    std::vector<Point> points;
    Couleur pen;
  };

  struct Text {
    int32_t x = 0, y = 0;
    std::string text;
    Couleur colour;  // font colour
    Couleur background;
    int32_t size = 8;
    std::string fontName;
  };

  struct Rect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Couleur pen, brush;
    bool outlined = true;  // false for FillRect
  };

  explicit RecordingCanvas(int32_t width = 732, int32_t height = 594, double dpi = 96.0);

  void SetPenColor(Couleur c) override;
  void SetPenWidth(int32_t pixels) override;
  void SetBrushColor(Couleur c) override;
  void SetFontName(const std::string& name) override;
  void SetFontSize(int32_t points) override;
  void SetFontColor(Couleur c) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  int32_t TextWidth(const std::string& text) const override;
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  double DpiX() const override { return dpi_; }
  double DpiY() const override { return dpi_; }

  void Resize(int32_t width, int32_t height);
  // Forgets the calls; the settings stay.
  void Clear() { calls_.clear(); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Segment> Lines() const;
  std::vector<Polyline> Polylines() const;
  std::vector<Text> Texts() const;
  // Texts that begin with `prefix`, in drawing order.
  std::vector<Text> TextsStartingWith(std::string_view prefix) const;
  // Rectangle and FillRect calls, in drawing order.
  std::vector<Rect> Rects() const;

  // How texts are measured: set by a test that lays out a page as the
  // printer does; without it every text measures 0.
  TextMeasure Measure;

  Couleur PenColor() const { return pen_; }
  Couleur FontColor() const { return font_; }
  int32_t FontSize() const { return fontSize_; }

 private:
  Call& Add(Op op);

  int32_t width_, height_;
  double dpi_;
  Couleur pen_ = clBlack, brush_ = clWhite, font_ = clBlack;
  int32_t penWidth_ = 1, fontSize_ = 8;
  std::string fontName_ = kPoliceFenetre;
  Point current_;
  std::vector<Call> calls_;
};

}  // namespace gvx
