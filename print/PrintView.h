#pragma once
#include "print/PrintJob.h"
#include "records/PanelTexts.h"
#include "views/ViewKinds.h"

namespace gvx {

// Prints the report of the view kind `view` (a row of the view kinds' table)
// as one page of `job`. Before any job begins, raises Error when no record is
// loaded ("Sismic Signal not loaded") or when the view's arrays have not been
// computed for the record as it stands (say after "Setting Zero"): such a
// page would show stale or empty traces. Errors of the reports pass on (the
// job is then abandoned).
void PrintView(PrintJob& job, TextesPanneau& panel, const ViewKind& view);

// The checks PrintView makes before a job, alone (the window makes them
// before it shows the print dialog).
void CheckPrintable(const ViewKind& view);

}  // namespace gvx
