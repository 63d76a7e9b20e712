#pragma once
#include <cstdint>

#include "records/PanelTexts.h"

namespace gvx {

// A click on the paint box at X (pixels) while the raw-signal view is shown:
// MemoDetailDonnees gets the time under the pointer and the four channels'
// values at that sample, in physical units (five lines; the ground channels of
// equipment 106 in mg as "Arad", "Atrans", "Avert"). W is the paint box
// width; Y is not used. In other views nothing changes. A time box that is not
// a number raises ConversionError with the memo left empty; a time that points
// to no sample (index outside 0 .. 32767) gives the time line alone.
void PaintBoxSignalMouseDown(TextesPanneau& panneau, int32_t X, int32_t Y, int32_t W);

}  // namespace gvx
