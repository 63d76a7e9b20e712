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

void WritePngFile(const QImage& image, const std::string& path, const std::string& what) {
  QByteArray octets;
  {
    QBuffer buffer(&octets);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
      Failed(what, path, "the image could not be encoded");
  }
  if (!WriteWholeOutput(path, std::string_view(octets.constData(), static_cast<size_t>(octets.size()))))
    Failed(what, path, std::strerror(errno));
}

void WritePdfFile(const std::function<void(QPdfWriter&)>& draw, const std::string& path, const std::string& what,
                  const std::string& shown) {
  const std::string& name = shown.empty() ? path : shown;
  QByteArray octets;
  {
    QBuffer buffer(&octets);
    if (!buffer.open(QIODevice::WriteOnly)) Failed(what, name, "no memory for the page");
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    draw(pdf);
  }
  if (!WriteWholeOutput(path, std::string_view(octets.constData(), static_cast<size_t>(octets.size()))))
    Failed(what, name, std::strerror(errno));
}

void WriteChartPng(const char* program, const std::function<void(Canvas&)>& draw, const std::string& path) {
  StartQt(program);
  QImage image(kChartImageWidth, kChartImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    draw(canvas);
    canvas.Flush();
  }
  WritePngFile(image, path);
}

void WriteChartPdf(const char* program, const char* title, const std::function<void(PrintJob&)>& print,
                   const std::string& path) {
  StartQt(program);
  WritePdfFile(
      [&](QPdfWriter& pdf) {
        pdf.setResolution(300);
        pdf.setCreator(QString::fromUtf8(program));
        pdf.setTitle(QString::fromUtf8(title));
        PaintDeviceJob job(pdf);
        print(job);
      },
      path, "page");
}

}  // namespace gvx::cli
