#pragma once
#include <cstdint>

#include "print/PrintJob.h"
#include "records/PanelTexts.h"

namespace gvx {

// Prints the report of view kind `kind` (TypeAffichage values 1 to 8) as one
// page of `job`; any other kind prints nothing and gives false. Before
// any job begins, raises Error when no record is loaded ("Sismic Signal not
// loaded") or when the view's arrays have not been computed for the record
// as it stands (say after "Setting Zero"): such a page would show stale or
// empty traces. Errors of the reports pass on (the job is then abandoned).
bool PrintView(PrintJob& job, TextesPanneau& panel, int32_t kind);

// The checks PrintView makes before a job, alone (the window makes them
// before it shows the print dialog). Kinds outside 1 to 8 pass.
void CheckPrintable(int32_t kind);

}  // namespace gvx
