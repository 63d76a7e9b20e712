#pragma once
#include "canvas/Canvas.h"
#include "records/PanelTexts.h"

namespace gvx {

// Raw-signal view (view kind 1): the four channels one above the other, each
// with its short name, at rows H/8, 3H/8, 5H/8 and 7H/8.
void DessineSignal(Canvas& canvas, TextesPanneau& panneau);

}  // namespace gvx
