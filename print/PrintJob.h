#pragma once
#include "canvas/Canvas.h"
#include "common/Errors.h"

namespace gvx {

// The printing service as the reports see it: one job of one page (or a few) on the
// printer chosen in the print dialog (or a PDF file, or a recording in tests).
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // Portrait orientation for the coming job.
  virtual void SetPortrait() = 0;
  // Begins the job and gives the canvas of its one page, at the device's
  // resolution, origin at the top-left corner of the printable area.
  virtual Canvas& Begin() = 0;
  // Gives the canvas of a further page after the one begun, for a report that
  // runs on; a job that has only one page raises Error.
  virtual Canvas& NewPage() { throw Error("This print job has only one page"); }
  // Ends the job: the pages go to the device. Raises Error when it refuses.
  virtual void End() = 0;
  // Abandons the job begun: nothing of it reaches the device.
  virtual void Abandon() = 0;
};

}  // namespace gvx
