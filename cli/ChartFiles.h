#pragma once
// A chart of gvx's as a PNG image or a one-page A4 PDF (Qt), for the programs
// gvx starts for --png and --pdf.
#include <functional>
#include <string>

#include "canvas/Canvas.h"
#include "print/PrintJob.h"

class QImage;
class QPdfWriter;

namespace gvx::cli {

// `image` as a PNG into `path`, made whole in memory and written through a
// checked, atomic output: every byte reaches the file or the earlier file
// stays. Raises FileError "Cannot write the WHAT 'PATH': why".
void WritePngFile(const QImage& image, const std::string& path, const std::string& what = "image");

// The PDF that `draw` paints on a writer set to A4 with no margins, made
// whole in memory and written as above; `draw` sets the resolution, the
// title and paints. Raises FileError as above, naming `shown` when given;
// what `draw` raises passes.
void WritePdfFile(const std::function<void(QPdfWriter&)>& draw, const std::string& path, const std::string& what,
                  const std::string& shown = {});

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
