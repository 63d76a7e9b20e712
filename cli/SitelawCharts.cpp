#include "cli/SitelawCharts.h"

#include "cli/ChartFiles.h"
#include "season/SiteLawPage.h"

namespace gvx::cli {

void WriteSiteLawPng(const season::SiteLawChartData& data, const std::string& path) {
  WriteChartPng("gvx sitelaw", [&](Canvas& c) {
    season::DrawSiteLawChart(c, data, ChartBox{kChartLeft, kChartTop, kChartRight, kChartBottom});
  }, path);
}

void WriteSiteLawPdf(const season::SiteLawChartData& data, const std::vector<season::DesignRow>& design,
                     const std::string& title, const std::string& path) {
  WriteChartPdf("gvx sitelaw", "Site law", [&](PrintJob& job) { season::PrintSiteLawPage(job, data, design, title); },
                path);
}

}  // namespace gvx::cli
