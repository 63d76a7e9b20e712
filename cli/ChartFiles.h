#pragma once
// A chart of gvx's as a PNG image or a one-page A4 PDF (Qt), for the programs
// gvx starts for --png and --pdf.
#include <functional>
#include <string>

#include "canvas/Canvas.h"
#include "print/PrintJob.h"

namespace gvx::cli {

// The image's size, and the chart's box in it: room for the labels below and left.
constexpr int kChartImageWidth = 800, kChartImageHeight = 560;
constexpr int kChartLeft = 70, kChartTop = 40, kChartRight = 770, kChartBottom = 495;

// The image `draw` draws on a white canvas of the size above, written whole or
// not at all; raises FileError naming the file. `program` names gvx's command.
void WriteChartPng(const char* program, const std::function<void(Canvas&)>& draw, const std::string& path);

// The page `print` prints through its job, as an A4 PDF at 300 dpi titled
// `title`, written whole or not at all; raises FileError naming the file.
void WriteChartPdf(const char* program, const char* title, const std::function<void(PrintJob&)>& print,
                   const std::string& path);

}  // namespace gvx::cli
