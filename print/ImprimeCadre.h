#pragma once
#include "canvas/Canvas.h"
#include "print/PageScale.h"
#include "records/PanelTexts.h"

namespace gvx {

// The frame and heading block of every report page: the outer rectangle from
// 1 to 20 cm across and 1 to 28 cm down, the separators at 4.8 and 9.2 cm, the
// first five memo lines (a missing line prints empty), the equipment and
// record numbers, the record's date and hour and the peak and dominant
// frequency of each channel, at the page's scale. Leaves the pen black at the
// frame's width and the font "Arial" 10.
void ImprimeCadre(Canvas& canvas, const PageScale& page, const TextesPanneau& panel);

}  // namespace gvx
