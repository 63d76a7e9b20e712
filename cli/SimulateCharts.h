#pragma once
// gvx simulate's chart as a PNG image or a one-page A4 PDF (Qt).
#include <string>
#include <vector>

#include "scatter/ScatterChart.h"

namespace gvx::cli {

// Where `gvx simulate` gets its --png and --pdf: gvx-simulate passes the writers below;
// gvx, without Qt, hands a run that asks for them over to gvx-simulate, or
// refuses it when gvx-simulate is not built (no `handOver`).
struct SimulateCharts {
  void (*png)(const scatter::ChartData& data, const std::string& path) = nullptr;
  void (*pdf)(const scatter::ChartData& data, const std::string& heading, const std::string& path) = nullptr;
  int (*handOver)(const std::vector<std::string>& args) = nullptr;
};

int RunSimulate(const std::vector<std::string>& args, const SimulateCharts& charts);

// The chart in an image of the views' size, written whole or not at all;
// raises FileError naming the file.
void WriteScatterPng(const scatter::ChartData& data, const std::string& path);

// The results in words and the chart on an A4 page at 300 dpi, drawn through
// the print path; written whole or not at all.
void WriteScatterPdf(const scatter::ChartData& data, const std::string& heading, const std::string& path);

}  // namespace gvx::cli
