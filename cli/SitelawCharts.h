#pragma once
// gvx sitelaw's chart as a PNG image or a one-page A4 PDF (Qt).
#include <string>
#include <vector>

#include "sitelaw/ChargeDesign.h"
#include "sitelaw/SiteLawChart.h"

namespace gvx::cli {

// Where `gvx sitelaw` gets its --png and --pdf: gvx-sitelaw passes the writers below;
// gvx, without Qt, hands a run that asks for them over to gvx-sitelaw, or
// refuses it when gvx-sitelaw is not built (no `handOver`).
struct SitelawCharts {
  void (*png)(const sitelaw::SiteLawChartData& data, const std::string& path) = nullptr;
  void (*pdf)(const sitelaw::SiteLawChartData& data, const std::vector<sitelaw::DesignRow>& design,
              const std::string& title, const std::string& path) = nullptr;
  int (*handOver)(const std::vector<std::string>& args) = nullptr;
};

int RunSitelaw(const std::vector<std::string>& args, const SitelawCharts& charts);

// The chart in an image of the views' size, written whole or not at all;
// raises FileError naming the file.
void WriteSiteLawPng(const sitelaw::SiteLawChartData& data, const std::string& path);

// The site law's page (the law in words, the chart, the design) as an A4 PDF
// at 300 dpi, drawn through the print path; written whole or not at all.
void WriteSiteLawPdf(const sitelaw::SiteLawChartData& data, const std::vector<sitelaw::DesignRow>& design,
                     const std::string& title, const std::string& path);

}  // namespace gvx::cli
