#include "cli/ChartFiles.h"

#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cerrno>
#include <cstring>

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
  Sortie out;
  if (!OuvreSortie(path, out)) Failed("image", path, std::strerror(errno));
  QFile file;
  bool ok = file.open(out.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && image.save(&file, "PNG");
  ok = file.flush() && ok;
  file.close();
  if (!ok || file.error() != QFileDevice::NoError) {
    AbandonneSortie(out);
    Failed("image", path, file.error() != QFileDevice::NoError ? file.errorString().toStdString() : "");
  }
  if (!FinitSortie(out)) Failed("image", path, std::strerror(errno));
}

void WriteChartPdf(const char* program, const char* title, const std::function<void(PrintJob&)>& print,
                   const std::string& path) {
  StartQt(program);
  Sortie out;
  if (!OuvreSortie(path, out)) Failed("page", path, std::strerror(errno));
  // Removes the temporary on every way out but the last.
  struct Abandon {
    Sortie& s;
    ~Abandon() { AbandonneSortie(s); }
  } abandon{out};
  QFile file;
  if (!file.open(out.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
    Failed("page", path, file.errorString().toStdString());
  {
    QPdfWriter pdf(&file);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QString::fromUtf8(program));
    pdf.setTitle(QString::fromUtf8(title));
    PaintDeviceJob job(pdf);
    print(job);
  }
  file.close();
  if (file.error() != QFileDevice::NoError) Failed("page", path, file.errorString().toStdString());
  if (!FinitSortie(out)) Failed("page", path, std::strerror(errno));
}

}  // namespace gvx::cli
