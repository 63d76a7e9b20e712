#pragma once
// The PNG images and one-page A4 PDFs of gvx's programs that draw with Qt:
// one writer of each for the views (render, report) and the charts (sitelaw,
// simulate).
#include <QImage>

#include <functional>
#include <string>

#include "canvas/Canvas.h"
#include "print/PrintJob.h"

namespace gvx::cli {

// A white picture that the canvas paints, written as a PNG made whole in
// memory through a checked, atomic output: every byte reaches the file (a
// link's target) or the earlier file stays; a device, a FIFO or "-"
// (standard output) is written directly.
class PngPicture {
 public:
  PngPicture(int width, int height);
  // No memory for a picture of that size.
  bool IsNull() const { return image_.isNull(); }
  void Draw(const std::function<void(Canvas&)>& draw);
  // Raises FileError "Cannot write the image 'PATH': why".
  void Write(const std::string& path) const;

 private:
  QImage image_;
};

// What a PDF page says of itself, and how its failures name it.
struct PdfPage {
  const char* creator;  // the program
  std::string title;
  int dpi = 300;
  const char* what = "page";  // in "Cannot write the WHAT 'PATH': why"
  std::string shown = {};     // the PATH of that message, when not the path written
};

// The page `print` prints, on A4 with no margins, made whole in memory and
// written as a PNG is; raises FileError as above; what `print` raises passes.
void WritePdfPage(const PdfPage& page, const std::function<void(PrintJob&)>& print, const std::string& path);

// The image's size, and the chart's box in it: room for the labels below and left.
constexpr int kChartImageWidth = 800, kChartImageHeight = 560;
constexpr int kChartLeft = 70, kChartTop = 40, kChartRight = 770, kChartBottom = 495;

// A chart in an image of the size above; `program` names gvx's command.
void WriteChartPng(const char* program, const std::function<void(Canvas&)>& draw, const std::string& path);

// A chart's page at 300 dpi titled `title`.
void WriteChartPdf(const char* program, const char* title, const std::function<void(PrintJob&)>& print,
                   const std::string& path);

}  // namespace gvx::cli
