#pragma once
#include "print/PrintJob.h"
#include "records/PanelTexts.h"

namespace gvx {

// The reports of the time-signal views, each one page in a job of its own on
// `job`, read from the analysis state and the panel's texts (memo, time
// window, band). The full-scale amplitudes are worked out before the job
// begins; an error after it began abandons the job.

// Raw signal (view kind 1): the four channels across the page.
void ImprimeSignal(PrintJob& job, TextesPanneau& panel);
// Weighted signals (view kind 4): recorded channels left, weighted right.
void ImprimeValeurponderee(PrintJob& job, TextesPanneau& panel);
// The reports of kinds 5 to 8 take their derived channels, the scales of
// their two columns and the right column's label quantity from the table of
// view kinds (views/ViewKinds.h), as the screen does.

// Band-pass filtered signals (view kind 5).
void Imprimesignalfiltre(PrintJob& job, TextesPanneau& panel);
// Accelerations (view kind 6).
void ImprimeAcceleration(PrintJob& job, TextesPanneau& panel);
// Displacements (view kind 7).
void ImprimeDeplacement(PrintJob& job, TextesPanneau& panel);
// Simulated blast signals (view kind 8).
void ImprimesignalSimule(PrintJob& job, TextesPanneau& panel);

}  // namespace gvx
