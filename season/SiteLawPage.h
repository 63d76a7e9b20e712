#pragma once
// The site law on one printed A4 page.
#include <string>
#include <vector>

#include "print/PrintJob.h"
#include "season/ChargeDesign.h"
#include "season/SiteLawChart.h"

namespace gvx::season {

// One portrait page through the print job: the frame 1 cm from the paper's
// edges, the title with the table's name, the law in words, the chart, and
// the design's rows when there are any. Ends the job; raises what End raises.
void PrintSiteLawPage(PrintJob& job, const SiteLawChartData& data, const std::vector<DesignRow>& design,
                      const std::string& title);

}  // namespace gvx::season
