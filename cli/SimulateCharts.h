#pragma once
// gvx simulate's chart as a PNG image or a one-page A4 PDF (Qt).
#include <string>

#include "scatter/ScatterChart.h"

namespace gvx::cli {

// The chart in an image of the views' size, written whole or not at all;
// raises FileError naming the file.
void WriteScatterPng(const scatter::ChartData& data, const std::string& path);

// The results in words and the chart on an A4 page at 300 dpi, drawn through
// the print path; written whole or not at all.
void WriteScatterPdf(const scatter::ChartData& data, const std::string& heading, const std::string& path);

}  // namespace gvx::cli
