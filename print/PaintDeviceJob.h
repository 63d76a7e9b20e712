#pragma once
#include <memory>
#include <vector>

#include "canvas/DeferredCanvas.h"
#include "print/PrintJob.h"

class QPagedPaintDevice;

namespace gvx {

// A print job on a Qt paged device: a QPrinter (a print queue, or a PDF file
// chosen in the print dialog) or a QPdfWriter. The report draws its pages on
// deferred canvases with the device's size and resolution; they reach the
// device only when the job ends, so an abandoned report sends nothing at all.
class PaintDeviceJob : public PrintJob {
 public:
  explicit PaintDeviceJob(QPagedPaintDevice& device);
  ~PaintDeviceJob() override;

  void SetPortrait() override;
  Canvas& Begin() override;
  Canvas& NewPage() override;
  void End() override;
  void Abandon() override;

 private:
  QPagedPaintDevice& device_;
  std::vector<std::unique_ptr<DeferredCanvas>> pages_;
};

}  // namespace gvx
