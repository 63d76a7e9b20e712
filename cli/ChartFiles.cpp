/*
 * Writes a chart as a PNG image or as a one-page A4 PDF, drawing first into memory and only then
 * writing the finished bytes whole through WriteWholeOutput. PngPicture paints on a white RGB
 * image through a QPainterCanvas. WritePdfPage sets up a QPdfWriter over a buffer and hands a
 * PaintDeviceJob to the caller's print function. The WriteChart functions start Qt before either,
 * and every failure is thrown as a FileError naming the file.
 */
#include "cli/ChartFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "canvas/QPainterCanvas.h"
#include "cli/ViewPrograms.h"
#include "common/Errors.h"
#include "common/TempFile.h"
#include "print/PaintDeviceJob.h"

namespace gvx::cli {

namespace {

[[noreturn]] void Failed(const std::string& what, const std::string& path, const std::string& why) {
  throw FileError("Cannot write the " + what + " '" + path + "'" + (why.empty() ? "" : ": " + why));
}

}  // namespace

// A null image is left unfilled; saving it then fails in Write, which throws.
PngPicture::PngPicture(int width, int height) : image_(width, height, QImage::Format_RGB32) {
  if (!image_.isNull()) image_.fill(Qt::white);
}

void PngPicture::Draw(const std::function<void(Canvas&)>& draw) {
  QPainter painter(&image_);
  QPainterCanvas canvas(painter);
  draw(canvas);
  // Flush runs while the painter still exists, before it goes out of scope.
  canvas.Flush();
}

void PngPicture::Write(const std::string& path) const {
  QByteArray octets;
  {
    QBuffer buffer(&octets);
    if (!buffer.open(QIODevice::WriteOnly) || !image_.save(&buffer, "PNG"))
      Failed("image", path, "the image could not be encoded");
  }
  if (!WriteWholeOutput(path, std::string_view(octets.constData(), static_cast<size_t>(octets.size()))))
    Failed("image", path, std::strerror(errno));
}

void WritePdfPage(const PdfPage& page, const std::function<void(PrintJob&)>& print, const std::string& path) {
  // Messages use the shown name when one is given, and the path otherwise.
  const std::string& name = page.shown.empty() ? path : page.shown;
  QByteArray octets;
  {
    QBuffer buffer(&octets);
    if (!buffer.open(QIODevice::WriteOnly)) Failed(page.what, name, "no memory for the page");
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(page.dpi);
    pdf.setCreator(QString::fromUtf8(page.creator));
    pdf.setTitle(QString::fromStdString(page.title));
    PaintDeviceJob job(pdf);
    print(job);
  }
  if (!WriteWholeOutput(path, std::string_view(octets.constData(), static_cast<size_t>(octets.size()))))
    Failed(page.what, name, std::strerror(errno));
}

// The image always has the fixed chart size, whatever draw paints.
void WriteChartPng(const char* program, const std::function<void(Canvas&)>& draw, const std::string& path) {
  StartQt(program);
  PngPicture picture(kChartImageWidth, kChartImageHeight);
  picture.Draw(draw);
  picture.Write(path);
}

void WriteChartPdf(const char* program, const char* title, const std::function<void(PrintJob&)>& print,
                   const std::string& path) {
  StartQt(program);
  WritePdfPage({.creator = program, .title = title}, print, path);
}

}  // namespace gvx::cli
