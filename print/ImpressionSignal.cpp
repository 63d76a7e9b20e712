/*
 * Turns a channel into a trace on the report page: the page's style is built here in dots from
 * centimetres through PageScale and handed with the channel to DrawTrace. The style holds only a
 * pointer to the label column, so the column must outlive the drawing; the shorter overload uses
 * the frame's inside.
 */
#include "print/ImpressionSignal.h"

#include "views/DessineVoie.h"

namespace gvx {

LabelColumn FrameColumn(const PageScale& page) { return ColumnBetween(page, 1, 20); }

LabelColumn ColumnBetween(const PageScale& page, double left, double right) {
  // The frame's pen (a quarter of a millimetre) is the gap left to a line or to the next column.
  const int32_t line = page.X(0.025);
  // At 300 dpi (118.11 dots per cm) the pen is Round(2.95) = 3 dots, so FrameColumn gives {118 +
  // 3, 2362 - 3} = {121, 2359}.
  return {page.X(left) + line, page.X(right) - line};
}

TraceStyle PageTrace(const PageScale& page, const LabelColumn& column) {
  TraceStyle s{};
  s.windowToFFTLength = false;
  s.flatWithoutScale = true;
  // A sample far beyond the scale must not overflow the integer sums.
  s.limit = int64_t{1} << 24;
  // Ticks reach 0.05 cm on each side of the axis: 6 dots at 300 dpi.
  s.tickBelow = s.tickAbove = page.Y(0.05);
  s.timeLabels = true;
  s.timeRaise = page.Y(0.4);
  s.timeBack = page.X(0.2);
  s.labelFontSize = 7;
  s.labelBack = page.X(2.0);
  s.labelAbove = page.Y(0.5);
  s.labelBelow = page.Y(0.2);
  s.wording = {" à T ", true, 1};
  s.column = &column;
  s.verb = "print";
  s.participle = "printed";
  s.block = 1024;
  return s;
}

void ImpressionSignal(Canvas& canvas, const PageScale& page, TextesPanneau& panel, const TableauSignalsismique& Voie,
                      Couleur couleur, int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                      int32_t HauteurAffichage, double Echelle, Quantity DonneeAffichee, const LabelColumn& column) {
  DrawTrace(canvas, panel, Voie, couleur, {PositionX, PositionY, LargeurAffichage, HauteurAffichage}, Echelle,
            DonneeAffichee, PageTrace(page, column));
}

void ImpressionSignal(Canvas& canvas, const PageScale& page, TextesPanneau& panel, const TableauSignalsismique& Voie,
                      Couleur couleur, int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage,
                      int32_t HauteurAffichage, double Echelle, Quantity DonneeAffichee) {
  // The frame's column is a temporary, alive until this call returns.
  ImpressionSignal(canvas, page, panel, Voie, couleur, PositionX, PositionY, LargeurAffichage, HauteurAffichage,
                   Echelle, DonneeAffichee, FrameColumn(page));
}

}  // namespace gvx
