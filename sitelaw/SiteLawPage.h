#pragma once
// The site law on one printed A4 page.
#include <string>
#include <vector>

#include "common/Problem.h"
#include "print/PrintJob.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/SiteLawChart.h"

namespace gvx::sitelaw {

// One portrait page through the print job: the frame 1 cm from the paper's
// edges, the title with the table's name, the law in words, the chart, and
// the design's rows when there are any. With `leftOut`, further pages list
// the events (as the window's table shows them) and the rows left out. Ends
// the job; raises what End raises.
void PrintSiteLawPage(PrintJob& job, const SiteLawChartData& data, const std::vector<DesignRow>& design,
                      const std::string& title, const Problems* leftOut = nullptr);

}  // namespace gvx::sitelaw
