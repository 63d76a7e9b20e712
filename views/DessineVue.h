#pragma once
#include <cstdint>

#include "canvas/Canvas.h"
#include "records/PanelTexts.h"
#include "views/ViewKinds.h"

namespace gvx {

// Draws the view of the kind `view` (a row of the view kinds' table) from the
// stored arrays. Errors of the views (gvx::Error) pass through.
void DessineVue(Canvas& canvas, TextesPanneau& panneau, const ViewKind& view);

}  // namespace gvx
