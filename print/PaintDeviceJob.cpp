#include "print/PaintDeviceJob.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include "canvas/QPainterCanvas.h"
#include "common/Errors.h"

namespace gvx {

PaintDeviceJob::PaintDeviceJob(QPagedPaintDevice& device) : device_(device) {}

PaintDeviceJob::~PaintDeviceJob() = default;

void PaintDeviceJob::SetPortrait() { device_.setPageOrientation(QPageLayout::Portrait); }

Canvas& PaintDeviceJob::Begin() {
  // Texts measured on the device itself, so labels are placed by the widths they will print at.
  page_ = std::make_unique<DeferredCanvas>(device_.width(), device_.height(), device_.logicalDpiX(),
                                           device_.logicalDpiY(), MeasureOn(device_));
  return *page_;
}

void PaintDeviceJob::End() {
  if (!page_) throw Error("The print job was not begun");
  const std::unique_ptr<DeferredCanvas> page = std::move(page_);
  QPainter painter;
  if (!painter.begin(&device_)) throw Error("The printer refused the job: it could not be started");
  {
    QPainterCanvas canvas(painter);
    page->Replay(canvas);
  }  // the canvas draws its last polyline before the painter ends
  if (!painter.end()) throw Error("The printer refused the job: the page could not be completed");
}

void PaintDeviceJob::Abandon() { page_.reset(); }

}  // namespace gvx
