#pragma once
// The blast report's pages on a canvas: one record's pages and a season's.
#include "blastreport/BlastReport.h"
#include "print/PrintJob.h"

namespace gvx::blastreport {

// Page numbers of a whole report: "page n of m".
struct PageNumbers {
  int next = 1;
  int total = 1;
};

// The pages one record takes (1 or 2), the same on either paper: one when it
// has no compliance chart and its traces fit under its verdicts; else the
// chart (and the traces that did not fit) take a second page.
int BlastPageCount(const RecordReport& report, Paper paper = Paper::A4);

// Draws one record's pages on the job, the first on `Begin` (portrait) when
// `first`, every other on `NewPage`, each numbered from `numbers`. The
// traces come from the loaded record. A detail not given is a line to fill.
void DrawBlastPages(PrintJob& job, bool first, const RecordReport& report, Paper paper, PageNumbers& numbers);

// The pages a season's summary, season lines and law take before its blasts.
int SeasonPageCount(const SeasonReport& season, Paper paper);

// Draws the season's own pages (summary, season lines, law) from `Begin`.
void DrawSeasonPages(PrintJob& job, const SeasonReport& season, Paper paper, PageNumbers& numbers);

}  // namespace gvx::blastreport
