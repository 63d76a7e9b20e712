#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/Canvas.h"

namespace gvx {

// A canvas that keeps the calls of one page and draws them onto another
// canvas later, or forgets them: a printed report can stop half drawn without
// anything reaching the printer. The size and resolution are the target
// device's, so the page is laid out exactly as on the device itself.
class DeferredCanvas : public Canvas {
 public:
  // `mesure` measures texts as the target device will draw them.
  DeferredCanvas(int32_t width, int32_t height, double dpiX, double dpiY, TextMeasure mesure = {});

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
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  double DpiX() const override { return dpiX_; }
  double DpiY() const override { return dpiY_; }

  // Makes the kept calls on `target`, in order; runs of lines go as blocks.
  void Replay(Canvas& target) const;
  // Forgets the kept calls.
  void Clear();
  bool Empty() const { return calls_.empty(); }

 private:
  enum class Op : uint8_t { PenColor, PenWidth, BrushColor, FontName, FontSize, FontColor, MoveTo, Lines, TextOut,
                            Rectangle, FillRect };
  // a..d: coordinates or a value; for Lines, a is the first point's index in
  // points_ and b the count; for texts, a is the index in texts_.
  struct Call {
    Op op;
    int32_t a = 0, b = 0, c = 0, d = 0;
  };
  void Add(Op op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0);

  int32_t width_, height_;
  double dpiX_, dpiY_;
  TextMeasure mesure_;
  // The font in force, for measuring.
  std::string police_ = kPoliceFenetre;
  int32_t taille_ = 8;
  std::vector<Call> calls_;
  std::vector<PointPixel> points_;
  std::vector<std::string> texts_;
};

}  // namespace gvx
