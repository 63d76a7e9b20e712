#include "print/ImpressionSignal.h"

#include "print/PageSetup.h"
#include "views/DessineVoie.h"

namespace gvx {

LabelColumn FrameColumn() { return ColumnBetween(1, 20); }

LabelColumn ColumnBetween(double gauche, double droite) {
  // The frame's pen (a quarter of a millimetre) is the gap left to a line or to the next column.
  const int32_t trait = PointsX(0.025);
  return {PointsX(gauche) + trait, PointsX(droite) - trait};
}

TraceStyle PageTrace(const LabelColumn& colonne) {
  TraceStyle s{};
  s.windowToFFTLength = false;
  s.flatWithoutScale = true;
  // A sample far beyond the scale must not overflow the integer sums.
  s.limit = int64_t{1} << 24;
  s.tickBelow = s.tickAbove = PointsY(0.05);
  s.timeLabels = true;
  s.timeRaise = PointsY(0.4);
  s.timeBack = PointsX(0.2);
  s.labelFontSize = 7;
  s.labelBack = PointsX(2.0);
  s.labelAbove = PointsY(0.5);
  s.labelBelow = PointsY(0.2);
  s.wording = {" à T ", true, 1};
  s.column = &colonne;
  s.verb = "print";
  s.participle = "printed";
  s.block = 1024;
  return s;
}

void ImpressionSignal(Canvas& canvas, TextesPanneau& panneau, const TableauSignalsismique& Voie, Couleur couleur,
                      int32_t PositionX, int32_t PositionY, int32_t LargeurAffichage, int32_t HauteurAffichage,
                      double Echelle, Quantity DonneeAffichee, const LabelColumn& colonne) {
  DrawTrace(canvas, panneau, Voie, couleur, {PositionX, PositionY, LargeurAffichage, HauteurAffichage}, Echelle,
            DonneeAffichee, PageTrace(colonne));
}

}  // namespace gvx
