/*
 * Lays out one report page around a drawing callback: the frame first, then the report's part, the
 * job abandoned on any error after Begin.
 */
#include "print/PageSetup.h"

#include "print/ImprimeCadre.h"

namespace gvx {

void PrintPage(PrintJob& job, const TextesPanneau& panel, const std::function<void(Canvas&, const PageScale&)>& draw) {
  job.SetPortrait();
  Canvas& canvas = job.Begin();
  try {
    const PageScale page = PageScale::Of(canvas);
    ImprimeCadre(canvas, page, panel);
    draw(canvas, page);
  } catch (...) {
    job.Abandon();
    throw;
  }
  job.End();
}

}  // namespace gvx
