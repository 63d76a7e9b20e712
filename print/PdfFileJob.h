#pragma once
#include <QPageSize>

#include <memory>
#include <string>

#include "print/PrintJob.h"

namespace gvx {

// What a PDF file says of itself, and how its failures name it.
struct PdfFile {
  std::string path;          // "-" for standard output
  QPageSize::PageSizeId paper = QPageSize::A4;
  const char* creator = "gvx";  // the program
  std::string title = {};
  int dpi = 300;
  const char* what = "report";  // in "Cannot write the WHAT 'PATH': why"
  std::string shown = {};       // the PATH of that message, when not the path written
};

// A print job that writes a PDF of any number of portrait pages, each page
// going to the file as the next begins, so a report of hundreds of pages
// holds one page at a time. No margins: the canvas's origin is the paper's
// corner. Texts stay texts, their fonts embedded. The file goes through the
// checked, atomic output (common/TempFile): the target is replaced only when
// End has written every byte; an abandoned job or a failure leaves it as it
// was (a device, a FIFO and "-" are written directly). With SOURCE_DATE_EPOCH
// set (seconds since 1970), the document's creation date is that time, in
// UTC, and the fonts come in the same order, so that the same report gives
// the same bytes from run to run (Qt's hash seed is fixed for the process).
class PdfFileJob : public PrintJob {
 public:
  explicit PdfFileJob(PdfFile file);
  ~PdfFileJob() override;  // abandons a job not ended

  void SetPortrait() override {}
  // Opens the output; raises FileError "Cannot write the WHAT 'PATH': why".
  Canvas& Begin() override;
  Canvas& NewPage() override;
  // Completes the file; raises FileError as Begin.
  void End() override;
  void Abandon() override;

 private:
  struct Open;
  PdfFile file_;
  std::unique_ptr<Open> open_;
};

// The creation date a PDF states for SOURCE_DATE_EPOCH's value, as "D:" and
// 14 digits in UTC: nothing when the value is not a count of seconds from
// 1970 to the year 9999.
std::string PdfDateOfEpoch(const char* value);

}  // namespace gvx
