/*
 * Draws each page of a report on a DeferredCanvas sized to the device, and only End opens a
 * QPainter on the device and replays them in order, starting a new device page before each one
 * after the first. Begin drops any earlier pages and Abandon drops the current ones, so until End
 * nothing reaches the device.
 */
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
  pages_.clear();
  return NewPage();
}

Canvas& PaintDeviceJob::NewPage() {
  // Texts measured on the device itself, so labels are placed by the widths they will print at.
  pages_.push_back(std::make_unique<DeferredCanvas>(device_.width(), device_.height(), device_.logicalDpiX(),
                                                    device_.logicalDpiY(), MeasureOn(device_)));
  return *pages_.back();
}

void PaintDeviceJob::End() {
  if (pages_.empty()) throw Error("The print job was not begun");
  // Moved out first, so the job holds no pages after End even when the device refuses midway.
  const std::vector<std::unique_ptr<DeferredCanvas>> pages = std::move(pages_);
  pages_.clear();
  QPainter painter;
  if (!painter.begin(&device_)) throw Error("The printer refused the job: it could not be started");
  for (size_t i = 0; i < pages.size(); ++i) {
    // The first page opens with the painter; newPage is called only before each later one.
    if (i > 0 && !device_.newPage()) {
      painter.end();
      throw Error("The printer refused the job: a page could not be added");
    }
    QPainterCanvas canvas(painter);
    pages[i]->Replay(canvas);
  }  // each canvas draws its last polyline before the next page
  if (!painter.end()) throw Error("The printer refused the job: the page could not be completed");
}

void PaintDeviceJob::Abandon() { pages_.clear(); }

}  // namespace gvx
