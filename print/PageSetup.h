#pragma once
#include <cstdint>
#include <functional>

#include "canvas/Canvas.h"
#include "print/PrintJob.h"
#include "records/PanelTexts.h"

namespace gvx {

// Printer dots per centimetre along x and y, set by each report for its page
// from the device's resolution (dots per inch / 2.54).
extern double FacteurX;
extern double FacteurY;

// A horizontal position or length in centimetres as printer dots: Round(cm * FacteurX).
int32_t PointsX(double cm);
// A vertical position or length in centimetres as printer dots: Round(cm * FacteurY).
int32_t PointsY(double cm);

// One report page, as every report lays it out: portrait, begin the job,
// FacteurX and FacteurY from the page's resolution, the frame and headings
// (ImprimeCadre), then `dessin` draws the report's own part, and the job ends.
// Any error after the job has begun abandons it (nothing is printed) and
// passes on.
void ImprimePage(PrintJob& imprimante, const TextesPanneau& panneau, const std::function<void(Canvas&)>& dessin);

}  // namespace gvx
