#pragma once
// A PDF of many pages written as they are drawn: each page reaches the file
// when the next begins, so a long report holds one page at a time.
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <string>

#include "blastreport/BlastReport.h"
#include "canvas/QPainterCanvas.h"
#include "common/TempFile.h"
#include "print/PrintJob.h"

namespace gvx::cli {

class StreamedPdf : public PrintJob {
 public:
  // Opens the output as every output is opened (a temporary beside the
  // target, renamed over it by Finish; a device, a FIFO or "-" directly);
  // raises FileError "Cannot write the report 'SHOWN': why".
  StreamedPdf(const std::string& path, const std::string& shown, blastreport::Paper paper, const std::string& title,
              int dpi = 300);
  ~StreamedPdf() override;  // unfinished: the target stays as it was
  StreamedPdf(const StreamedPdf&) = delete;
  StreamedPdf& operator=(const StreamedPdf&) = delete;

  void SetPortrait() override {}
  Canvas& Begin() override;
  Canvas& NewPage() override;
  void End() override;
  void Abandon() override;
  // Ends the job and puts the file in place; raises FileError.
  void Finish();

 private:
  [[noreturn]] void Failed(const std::string& why);
  std::string shown_;
  Output out_;
  QFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  std::unique_ptr<QPainterCanvas> canvas_;
  bool finished_ = false;
};

}  // namespace gvx::cli
