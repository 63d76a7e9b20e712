/*
 * Gives every record and season one page: drawing opens the job or adds a page, then advances the
 * page counter without drawing.
 */
#include "blastreport/BlastPages.h"

namespace gvx::blastreport {

int BlastPageCount(const RecordReport&) { return 1; }

void DrawBlastPages(PrintJob& job, bool first, const RecordReport&, Paper, PageNumbers& numbers) {
  if (first)
    job.Begin();
  else
    job.NewPage();
  ++numbers.next;
}

int SeasonPageCount(const SeasonReport&, Paper) { return 1; }

void DrawSeasonPages(PrintJob& job, const SeasonReport&, Paper, PageNumbers& numbers) {
  job.Begin();
  ++numbers.next;
}

}  // namespace gvx::blastreport
