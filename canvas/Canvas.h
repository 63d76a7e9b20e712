#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace gvx {

// An RGB colour, 0..255 per component.
struct Couleur {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend constexpr bool operator==(Couleur, Couleur) = default;
};

inline constexpr Couleur clBlack{0, 0, 0};
inline constexpr Couleur clWhite{255, 255, 255};
inline constexpr Couleur clRed{255, 0, 0};
inline constexpr Couleur clBlue{0, 0, 255};
inline constexpr Couleur clGreen{0, 128, 0};

// A point in device pixels.
struct PointPixel {
  int32_t x = 0, y = 0;
  friend constexpr bool operator==(PointPixel, PointPixel) = default;
};

// The window's font; printed pages ask for "Arial".
inline constexpr const char* kPoliceFenetre = "Tahoma";

// The width in device pixels of a text drawn in the font of that name and
// size in points: the toolkit's own measure, handed to canvases that only
// keep calls (a page laid out before it reaches the printer, a test's page).
using TextMeasure = std::function<int32_t(const std::string& police, int32_t points, const std::string& texte)>;

// A drawing surface in integer device pixels, origin at the top-left corner,
// y growing downwards. Views and reports draw through it and never see the
// toolkit. A new canvas has a black pen of width 1, a white brush, and the
// window's font at 8 points in black.
//
// Extents: a line covers both its end points, so a run of LineTo calls draws
// the same pixels whether or not an adapter joins it into one polyline; a
// rectangle (x1, y1)-(x2, y2) covers x1 .. x2-1 and y1 .. y2-1.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPenColor(Couleur c) = 0;
  virtual void SetPenWidth(int32_t pixels) = 0;
  virtual void SetBrushColor(Couleur c) = 0;
  virtual void SetFontName(const std::string& name) = 0;
  virtual void SetFontSize(int32_t points) = 0;
  virtual void SetFontColor(Couleur c) = 0;

  // Current point without drawing.
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  // Line in the pen from the current point to (x, y), which becomes the current point.
  virtual void LineTo(int32_t x, int32_t y) = 0;
  // The same as LineTo through each of the `count` points in turn; traces of
  // many thousand samples hand their points over in blocks this way.
  virtual void PolyLineTo(const PointPixel* points, int32_t count) {
    for (int32_t k = 0; k < count; ++k) LineTo(points[k].x, points[k].y);
  }
  // Text in the font colour with its top-left corner at (x, y), over a box of
  // the brush colour as large as the text.
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
  // Outline in the pen, inside filled with the brush.
  virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // Inside filled with the brush, no outline.
  virtual void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;

  // Width in device pixels of `text` in the current font: the box TextOut
  // fills. 0 when the canvas cannot measure; labels then stay where the
  // layout puts them.
  virtual int32_t TextWidth(const std::string& text) const {
    (void)text;
    return 0;
  }

  // Size of the surface in device pixels.
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Device resolution in dots per inch (96 for the screen and images).
  virtual double DpiX() const = 0;
  virtual double DpiY() const = 0;
};

}  // namespace gvx
