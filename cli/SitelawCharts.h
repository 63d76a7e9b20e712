#pragma once
// gvx sitelaw's chart as a PNG image or a one-page A4 PDF (Qt).
#include <string>
#include <vector>

#include "sitelaw/ChargeDesign.h"
#include "sitelaw/SiteLawChart.h"

namespace gvx::cli {

// The chart in an image of the views' size, written whole or not at all;
// raises FileError naming the file.
void WriteSiteLawPng(const sitelaw::SiteLawChartData& data, const std::string& path);

// The site law's page (the law in words, the chart, the design) as an A4 PDF
// at 300 dpi, drawn through the print path; written whole or not at all.
void WriteSiteLawPdf(const sitelaw::SiteLawChartData& data, const std::vector<sitelaw::DesignRow>& design,
                     const std::string& title, const std::string& path);

}  // namespace gvx::cli
