#pragma once
// What every page of the blast report shares: the frame for the paper, texts
// placed in centimetres, the lines left to fill, "page n of m".
#include <cstdint>
#include <string>

#include "blastreport/BlastPages.h"
#include "canvas/Canvas.h"
#include "print/PageScale.h"

namespace gvx::blastreport {

// The frame's foot on the paper, cm from the top: A4 keeps the 28 cm of every
// report, 1.7 cm above the paper's foot; US Letter the same 1.7 cm above its own.
double FrameBottom(Paper paper);
// The last text line's foot a page may use: above "page n of m".
inline double ContentBottom(Paper paper) { return FrameBottom(paper) - 0.7; }

// Line pitches, cm, for the point sizes the pages use.
inline constexpr double kPitch9 = 0.48, kPitch8 = 0.42, kPitch7 = 0.34;

// One page being drawn, in centimetres.
class Sheet {
 public:
  Sheet(Canvas& c, Paper paper) : c(c), page(PageScale::Of(c)), bottom(FrameBottom(paper)) {}

  int32_t X(double cm) const { return page.X(cm); }
  int32_t Y(double cm) const { return page.Y(cm); }

  // The frame, the title and the heading (print/ChartPage's).
  void Frame(const std::string& title, const std::string& heading);
  // Font "Arial" of that size and colour.
  void Font(int32_t points, Couleur colour = clBlack);
  // A text with its top-left corner at (x, y) cm.
  void Text(double x, double y, const std::string& text);
  // The same, cut in its middle or at its end to fit `width` cm.
  void TextMiddle(double x, double y, double width, const std::string& text);
  void TextEnd(double x, double y, double width, const std::string& text);
  // A detail that may be missing: its text, or a line to fill from x to
  // x + width at the foot of a line of that pitch.
  void Detail(double x, double y, double width, double pitch, const std::string& text);
  // A thin line across the frame at y cm.
  void Separator(double y);
  // "page n of m" at the frame's foot, right; counts the page.
  void Number(PageNumbers& numbers);

  Canvas& c;
  const PageScale page;
  const double bottom;
};

}  // namespace gvx::blastreport
