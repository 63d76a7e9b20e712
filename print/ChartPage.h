#pragma once
#include <functional>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "print/PageScale.h"
#include "print/PrintJob.h"

namespace gvx {

// The frame 1 cm from the paper's left, top and right edges, its foot at
// `bottom` cm, and the title (Arial 14) and heading (10) at 1.5 cm; leaves
// the pen black and 1 dot wide, and the font Arial 10 in black.
void DrawPageFrame(Canvas& c, const PageScale& page, const std::string& title, const std::string& heading,
                   double bottom = 28);

// One portrait page of a chart and its results, as the site law and the delay
// scatter print them: the frame 1 cm from the paper's edges, the title (Arial
// 14) and the heading (10) at 1.5 cm, the results in words from 3.2 cm, then
// `body` draws the chart and what follows it, given the page's scale and the
// height of a line. Ends the job; an error after the job began abandons it.
void PrintChartPage(PrintJob& job, const std::string& title, const std::string& heading,
                    const std::vector<std::string>& words,
                    const std::function<void(Canvas&, const PageScale&, int32_t line)>& body);

}  // namespace gvx
