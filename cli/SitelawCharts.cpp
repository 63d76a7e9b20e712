/*
 * Writes gvx sitelaw's site-law chart to a PNG or a one-page PDF by handing the shared chart
 * writers a callback that draws into the Canvas or PrintJob they supply.
 */
#include "cli/SitelawCharts.h"

#include "cli/ChartFiles.h"
#include "sitelaw/SiteLawPage.h"

namespace gvx::cli {

void WriteSiteLawPng(const sitelaw::SiteLawChartData& data, const std::string& path) {
  WriteChartPng("gvx sitelaw", [&](Canvas& c) {
    sitelaw::DrawSiteLawChart(c, data, ChartBox{kChartLeft, kChartTop, kChartRight, kChartBottom});
  }, path);
}

void WriteSiteLawPdf(const sitelaw::SiteLawChartData& data, const std::vector<sitelaw::DesignRow>& design,
                     const std::string& title, const std::string& path) {
  // The page also takes the design rows and title, so the PDF carries more than the chart alone.
  WriteChartPdf("gvx sitelaw", "Site law", [&](PrintJob& job) { sitelaw::PrintSiteLawPage(job, data, design, title); },
                path);
}

}  // namespace gvx::cli
