#pragma once
#include <cstdint>
#include <functional>

#include "canvas/Canvas.h"
#include "print/PageScale.h"
#include "print/PrintJob.h"
#include "records/PanelTexts.h"

namespace gvx {

// One report page, as every report lays it out: portrait, begin the job, the
// page's scale from its resolution, the frame and headings (ImprimeCadre),
// then `draw` draws the report's own part at that scale, and the job ends.
// Any error after the job has begun abandons it (nothing is printed) and
// passes on.
void PrintPage(PrintJob& job, const TextesPanneau& panel, const std::function<void(Canvas&, const PageScale&)>& draw);

}  // namespace gvx
