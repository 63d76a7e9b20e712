#pragma once
// The delay scatter on one printed A4 page.
#include "print/PrintJob.h"
#include "scatter/ScatterChart.h"

namespace gvx::scatter {

// One portrait page through the print job: the frame 1 cm from the paper's
// edges, the title, the results in words and the chart. Ends the job;
// raises what End raises.
void PrintScatterPage(PrintJob& job, const ChartData& data, const std::string& heading);

}  // namespace gvx::scatter
