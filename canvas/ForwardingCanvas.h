/*
 * Holds a reference to a target canvas and passes every drawing call, text measure and size query
 * straight through with the same arguments. The target is not owned, so it must outlive this
 * object. A subclass reaches the real canvas through Target() when an override needs it.
 */
#pragma once
#include <cstdint>
#include <string>

#include "canvas/Canvas.h"

namespace gvx {

// A canvas that hands every call to another one: a canvas that changes one
// thing about its target (its size, say) derives from this and overrides
// only that.
class ForwardingCanvas : public Canvas {
 public:
  // The reference is bound once and cannot be reseated, which also leaves the class without a
  // usable copy assignment.
  explicit ForwardingCanvas(Canvas& target) : target_(target) {}

  void SetPenColor(Couleur c) override { target_.SetPenColor(c); }
  void SetPenWidth(int32_t pixels) override { target_.SetPenWidth(pixels); }
  void SetBrushColor(Couleur c) override { target_.SetBrushColor(c); }
  void SetFontName(const std::string& name) override { target_.SetFontName(name); }
  void SetFontSize(int32_t points) override { target_.SetFontSize(points); }
  void SetFontColor(Couleur c) override { target_.SetFontColor(c); }
  void MoveTo(int32_t x, int32_t y) override { target_.MoveTo(x, y); }
  // LineTo goes to the target's LineTo rather than PolyLineTo, so the target sees the calls
  // exactly as the caller made them.
  void LineTo(int32_t x, int32_t y) override { target_.LineTo(x, y); }
  void PolyLineTo(const PointPixel* points, int32_t count) override { target_.PolyLineTo(points, count); }
  void TextOut(int32_t x, int32_t y, const std::string& text) override { target_.TextOut(x, y, text); }
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { target_.Rectangle(x1, y1, x2, y2); }
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { target_.FillRect(x1, y1, x2, y2); }
  // Measures and sizes come from the target, so a subclass that overrides Width or Height still
  // measures text on the real device.
  int32_t TextWidth(const std::string& text) const override { return target_.TextWidth(text); }
  int32_t Width() const override { return target_.Width(); }
  int32_t Height() const override { return target_.Height(); }
  double DpiX() const override { return target_.DpiX(); }
  double DpiY() const override { return target_.DpiY(); }

 protected:
  // Lets a subclass draw on or query the target directly, bypassing its own overrides.
  Canvas& Target() const { return target_; }

 private:
  Canvas& target_;
};

}  // namespace gvx
