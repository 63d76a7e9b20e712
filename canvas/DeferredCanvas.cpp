/*
 * Keeps canvas calls as compact entries and later replays them, in the same order, onto another
 * canvas. Each entry holds an op and up to four integers, with colours packed into one integer.
 * Texts and line points live in side vectors that entries index by position, so calls_, points_
 * and texts_ must be changed together. The font name and size are also tracked here, so TextWidth
 * can measure with the font in force before anything is replayed.
 */
#include "canvas/DeferredCanvas.h"

#include <utility>

namespace gvx {

namespace {
// Packs a colour as 0xRRGGBB, e.g. R=255, G=128, B=0 gives 0xFF8000; Unpack masks each byte back
// out, so colours whose components fit in 0..255 come back unchanged.
int32_t Pack(Couleur c) { return c.R << 16 | c.G << 8 | c.B; }
Couleur Unpack(int32_t v) {
  return {static_cast<uint8_t>(v >> 16 & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF), static_cast<uint8_t>(v & 0xFF)};
}
}  // namespace

DeferredCanvas::DeferredCanvas(int32_t width, int32_t height, double dpiX, double dpiY, TextMeasure mesure)
    : width_(width), height_(height), dpiX_(dpiX), dpiY_(dpiY), mesure_(std::move(mesure)) {}

// Without a measure every text is 0 wide; with one, it gets the font name and size last set on
// this canvas.
int32_t DeferredCanvas::TextWidth(const std::string& text) const {
  return mesure_ ? mesure_(police_, taille_, text) : 0;
}

void DeferredCanvas::Add(Op op, int32_t a, int32_t b, int32_t c, int32_t d) { calls_.push_back({op, a, b, c, d}); }

void DeferredCanvas::SetPenColor(Couleur c) { Add(Op::PenColor, Pack(c)); }
void DeferredCanvas::SetPenWidth(int32_t pixels) { Add(Op::PenWidth, pixels); }
void DeferredCanvas::SetBrushColor(Couleur c) { Add(Op::BrushColor, Pack(c)); }
void DeferredCanvas::SetFontColor(Couleur c) { Add(Op::FontColor, Pack(c)); }
// The call is kept even for a non-positive size so that replay passes it on; only the size used
// for measuring ignores it.
void DeferredCanvas::SetFontSize(int32_t points) {
  Add(Op::FontSize, points);
  if (points > 0) taille_ = points;  // as the drawing canvas keeps its size
}
void DeferredCanvas::SetFontName(const std::string& name) {
  // The index is taken before the push, so it points at the name pushed next.
  Add(Op::FontName, static_cast<int32_t>(texts_.size()));
  texts_.push_back(name);
  police_ = name;
}
void DeferredCanvas::MoveTo(int32_t x, int32_t y) { Add(Op::MoveTo, x, y); }

void DeferredCanvas::LineTo(int32_t x, int32_t y) {
  // A single line goes through the block path so it can merge with the lines around it.
  const PointPixel p{x, y};
  PolyLineTo(&p, 1);
}

void DeferredCanvas::PolyLineTo(const PointPixel* points, int32_t count) {
  // An empty block adds no entry, so it can neither start nor split a run.
  if (count <= 0) return;
  // A run of lines stays one call, however many blocks it came in.
  if (calls_.empty() || calls_.back().op != Op::Lines) Add(Op::Lines, static_cast<int32_t>(points_.size()), 0);
  // Growing the last Lines entry's count works because only this method appends to points_, so a
  // run's points stay contiguous; e.g. two LineTo calls, then a PolyLineTo of 3 points, give one
  // entry {a=0, b=5}.
  points_.insert(points_.end(), points, points + count);
  calls_.back().b += count;
}

void DeferredCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  Add(Op::TextOut, x, y, static_cast<int32_t>(texts_.size()));
  texts_.push_back(text);
}
void DeferredCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Add(Op::Rectangle, x1, y1, x2, y2); }
void DeferredCanvas::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Add(Op::FillRect, x1, y1, x2, y2); }

// All three vectors are cleared together because entries index into points_ and texts_; the
// tracked font name and size are kept.
void DeferredCanvas::Clear() {
  calls_.clear();
  points_.clear();
  texts_.clear();
}

// Every index in an entry was taken from the size of the same vector, so it is in range; each
// Lines entry reaches the target as one PolyLineTo and never as LineTo.
void DeferredCanvas::Replay(Canvas& target) const {
  for (const Call& k : calls_) {
    switch (k.op) {
      case Op::PenColor: target.SetPenColor(Unpack(k.a)); break;
      case Op::PenWidth: target.SetPenWidth(k.a); break;
      case Op::BrushColor: target.SetBrushColor(Unpack(k.a)); break;
      case Op::FontName: target.SetFontName(texts_[static_cast<size_t>(k.a)]); break;
      case Op::FontSize: target.SetFontSize(k.a); break;
      case Op::FontColor: target.SetFontColor(Unpack(k.a)); break;
      case Op::MoveTo: target.MoveTo(k.a, k.b); break;
      case Op::Lines: target.PolyLineTo(points_.data() + k.a, k.b); break;
      case Op::TextOut: target.TextOut(k.a, k.b, texts_[static_cast<size_t>(k.c)]); break;
      case Op::Rectangle: target.Rectangle(k.a, k.b, k.c, k.d); break;
      case Op::FillRect: target.FillRect(k.a, k.b, k.c, k.d); break;
    }
  }
}

}  // namespace gvx
