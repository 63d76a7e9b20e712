/*
 * Records every canvas call as a Call that also snapshots the colours, pen width, font size and
 * font name in force. The query views (segments, polylines, texts, rectangles) are built by
 * scanning calls_ in order. Each setter adds its entry before updating the settings, so a setter's
 * own entry shows the previous values. LineTo stores both ends, taking its start from current_;
 * MoveTo and LineTo update current_, while text and rectangles leave it alone.
 */
#include "canvas/RecordingCanvas.h"

namespace gvx {

RecordingCanvas::RecordingCanvas(int32_t width, int32_t height, double dpi)
    : width_(width), height_(height), dpi_(dpi) {}

int32_t RecordingCanvas::TextWidth(const std::string& text) const {
  return Measure ? Measure(fontName_, fontSize_, text) : 0;
}

void RecordingCanvas::Resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

// The returned reference points into calls_ and is valid only until the next Add, since
// emplace_back may reallocate.
RecordingCanvas::Call& RecordingCanvas::Add(Op op) {
  Call& c = calls_.emplace_back();
  c.op = op;
  c.pen = pen_;
  c.brush = brush_;
  c.font = font_;
  c.penWidth = penWidth_;
  c.fontSize = fontSize_;
  c.fontName = fontName_;
  return c;
}

void RecordingCanvas::SetPenColor(Couleur c) {
  Add(Op::PenColor).colour = c;
  pen_ = c;
}
void RecordingCanvas::SetPenWidth(int32_t pixels) {
  Add(Op::PenWidth).value = pixels;
  penWidth_ = pixels;
}
void RecordingCanvas::SetBrushColor(Couleur c) {
  Add(Op::BrushColor).colour = c;
  brush_ = c;
}
void RecordingCanvas::SetFontName(const std::string& name) {
  Add(Op::FontName).text = name;
  fontName_ = name;
}
void RecordingCanvas::SetFontSize(int32_t points) {
  // The size is stored as given, even when it is zero or negative.
  Add(Op::FontSize).value = points;
  fontSize_ = points;
}
void RecordingCanvas::SetFontColor(Couleur c) {
  Add(Op::FontColor).colour = c;
  font_ = c;
}

void RecordingCanvas::MoveTo(int32_t x, int32_t y) {
  Call& c = Add(Op::MoveTo);
  c.x1 = x;
  c.y1 = y;
  current_ = {x, y};
}

void RecordingCanvas::LineTo(int32_t x, int32_t y) {
  Call& c = Add(Op::LineTo);
  c.x1 = x;
  c.y1 = y;
  c.x2 = current_.x;  // where the line starts
  c.y2 = current_.y;
  current_ = {x, y};
}

void RecordingCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
  Call& c = Add(Op::TextOut);
  c.x1 = x;
  c.y1 = y;
  c.text = text;
}

void RecordingCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Call& c = Add(Op::Rectangle);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
}

void RecordingCanvas::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Call& c = Add(Op::FillRect);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
}

std::vector<RecordingCanvas::Segment> RecordingCanvas::Lines() const {
  std::vector<Segment> out;
  for (const Call& c : calls_)
    if (c.op == Op::LineTo) out.push_back({{c.x2, c.y2}, {c.x1, c.y1}, c.pen, c.penWidth});
  return out;
}

std::vector<RecordingCanvas::Polyline> RecordingCanvas::Polylines() const {
  std::vector<Polyline> out;
  bool open = false;  // the last call was a MoveTo or a LineTo of the current run
  for (const Call& c : calls_) {
    if (c.op == Op::MoveTo) {
      out.push_back({{{c.x1, c.y1}}, c.pen});
      open = true;
    } else if (c.op == Op::LineTo) {
      // A LineTo starts a new polyline when no run is open or the pen colour differs, beginning at
      // its stored start point; e.g. MoveTo(0,0), LineTo(5,0), SetPenColor(red), LineTo(5,5) gives
      // [(0,0),(5,0)] and a red [(5,0),(5,5)].
      if (!open || out.back().pen != c.pen) {
        out.push_back({{{c.x2, c.y2}}, c.pen});
        open = true;
      }
      out.back().points.push_back({c.x1, c.y1});
    } else {
      // Any other call, setters included, ends the run.
      open = false;
    }
  }
  // A MoveTo with no line after it is no polyline.
  std::erase_if(out, [](const Polyline& p) { return p.points.size() < 2; });
  return out;
}

std::vector<RecordingCanvas::Text> RecordingCanvas::Texts() const {
  std::vector<Text> out;
  for (const Call& c : calls_)
    if (c.op == Op::TextOut) out.push_back({c.x1, c.y1, c.text, c.font, c.brush, c.fontSize, c.fontName});
  return out;
}

std::vector<RecordingCanvas::Text> RecordingCanvas::TextsStartingWith(std::string_view prefix) const {
  std::vector<Text> out;
  // Entries are moved out of the temporary that Texts() returns; a text shorter than the prefix
  // cannot match, and an empty prefix matches every text.
  for (Text& t : Texts())
    if (std::string_view(t.text).substr(0, prefix.size()) == prefix) out.push_back(std::move(t));
  return out;
}

std::vector<RecordingCanvas::Rect> RecordingCanvas::Rects() const {
  std::vector<Rect> out;
  for (const Call& c : calls_)
    if (c.op == Op::Rectangle || c.op == Op::FillRect)
      out.push_back({c.x1, c.y1, c.x2, c.y2, c.pen, c.brush, c.op == Op::Rectangle});
  return out;
}

}  // namespace gvx
