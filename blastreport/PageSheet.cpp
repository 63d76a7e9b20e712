/*
 * Draws what all report pages share, taking positions in centimetres and mapping them through the
 * page scale. A missing detail becomes a ruled line instead of text. Number prints the counter and
 * then advances it, so it belongs once on each page.
 */
#include "blastreport/PageSheet.h"

#include "print/ChartPage.h"
#include "print/Elide.h"

namespace gvx::blastreport {

// Letter is shorter than A4, so its frame's foot sits higher: 26.2 cm against 28.0.
double FrameBottom(Paper paper) { return paper == Paper::Letter ? 26.2 : 28.0; }

void Sheet::Frame(const std::string& title, const std::string& heading) {
  DrawPageFrame(c, page, title, heading, bottom);
}

void Sheet::Font(int32_t points, Couleur colour) {
  c.SetFontName("Arial");
  c.SetFontSize(points);
  c.SetFontColor(colour);
}

void Sheet::Text(double x, double y, const std::string& text) { c.TextOut(X(x), Y(y), text); }

void Sheet::TextMiddle(double x, double y, double width, const std::string& text) {
  c.TextOut(X(x), Y(y), ElideMiddle(c, text, page.X(width)));
}

void Sheet::TextEnd(double x, double y, double width, const std::string& text) {
  c.TextOut(X(x), Y(y), ElideEnd(c, text, page.X(width)));
}

void Sheet::Detail(double x, double y, double width, double pitch, const std::string& text) {
  if (!text.empty()) {
    TextEnd(x, y, width, text);
    return;
  }
  c.SetPenColor(clBlack);
  c.SetPenWidth(1);
  // The rule sits 0.8 pitch under the line's top; a 0.75 cm pitch puts it 0.6 cm down.
  const int32_t foot = Y(y + pitch * 0.8);
  c.MoveTo(X(x), foot);
  c.LineTo(X(x + width), foot);
}

void Sheet::Separator(double y) {
  c.SetPenColor(clBlack);
  c.SetPenWidth(1);
  c.MoveTo(X(1), Y(y));
  c.LineTo(X(20), Y(y));
}

void Sheet::Number(PageNumbers& numbers) {
  Font(8);
  const std::string text = "page " + std::to_string(numbers.next) + " of " + std::to_string(numbers.total);
  // Right-aligned where the canvas measures; at 17.5 cm where it cannot.
  const int32_t width = c.TextWidth(text);
  c.TextOut(width > 0 ? X(19.5) - width : X(17.5), Y(bottom - 0.55), text);
  ++numbers.next;
}

}  // namespace gvx::blastreport
