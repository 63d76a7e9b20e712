/*
 * Writes a PDF page by page through Qt onto an output opened by OpenOutput. The constructor opens
 * the output and sets up the writer with zero margins and the given paper size and resolution.
 * Begin, or the first NewPage, starts the painter, and each later NewPage flushes the canvas and
 * adds a page. Finish ends the painting, flushes the file and puts it in place with FinishOutput.
 * Abandon, or the destructor before Finish, drops the canvas, painter, writer and file in that
 * order, then abandons the output.
 */
#include "cli/ReportPdf.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <cerrno>
#include <cstring>

#include "common/Errors.h"

namespace gvx::cli {

StreamedPdf::StreamedPdf(const std::string& path, const std::string& shown, blastreport::Paper paper,
                         const std::string& title, int dpi)
    : shown_(shown) {
  if (!OpenOutput(path, out_)) Failed(std::strerror(errno));
  // DontCloseHandle leaves the descriptor to out_, so FinishOutput or AbandonOutput can still act
  // on it after file_ is closed.
  if (!file_.open(out_.fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    AbandonOutput(out_);
    Failed(file_.errorString().toStdString());
  }
  writer_ = std::make_unique<QPdfWriter>(&file_);
  writer_->setPageSize(QPageSize(paper == blastreport::Paper::Letter ? QPageSize::Letter : QPageSize::A4));
  writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
  writer_->setResolution(dpi);
  writer_->setCreator(QStringLiteral("gvx report"));
  writer_->setTitle(QString::fromStdString(title));
}

StreamedPdf::~StreamedPdf() {
  if (!finished_) Abandon();
}

void StreamedPdf::Failed(const std::string& why) {
  throw FileError("Cannot write the report '" + shown_ + "'" + (why.empty() ? "" : ": " + why));
}

Canvas& StreamedPdf::Begin() {
  if (!painter_.begin(writer_.get())) throw Error("The PDF writer refused the report: it could not be started");
  canvas_ = std::make_unique<QPainterCanvas>(painter_);
  return *canvas_;
}

Canvas& StreamedPdf::NewPage() {
  // The first NewPage starts the painter, so a job may open with either Begin or NewPage.
  if (!canvas_) return Begin();
  canvas_->Flush();
  if (!writer_->newPage()) throw Error("The PDF writer refused the report: a page could not be added");
  return *canvas_;
}

void StreamedPdf::End() {
  if (!canvas_) throw Error("The print job was not begun");
  canvas_->Flush();
  // The canvas is built on painter_, so it is dropped before the painter ends.
  canvas_.reset();
  if (!painter_.end()) throw Error("The PDF writer refused the report: the page could not be completed");
}

void StreamedPdf::Abandon() {
  canvas_.reset();
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  file_.close();
  if (!finished_ && out_.fd >= 0) AbandonOutput(out_);
  finished_ = true;
}

void StreamedPdf::Finish() {
  End();
  writer_.reset();
  const bool written = file_.flush() && file_.error() == QFileDevice::NoError;
  const std::string why = file_.errorString().toStdString();
  file_.close();
  // finished_ is set before any throw, so the destructor does not abandon the output a second
  // time. A failed flush abandons the output here itself.
  finished_ = true;
  if (!written) {
    AbandonOutput(out_);
    Failed(why);
  }
  if (!FinishOutput(out_)) Failed(std::strerror(errno));
}

}  // namespace gvx::cli
