#pragma once
#include "print/PrintJob.h"
#include "records/PanelTexts.h"

namespace gvx {

// The reports of the time-signal views, each one page in a job of its own on
// `imprimante`, read from the analysis state and the panel's texts (memo, time
// window, band). The full-scale amplitudes are worked out before the job
// begins; an error after it began abandons the job.

// Raw signal (view kind 1): the four channels across the page.
void ImprimeSignal(PrintJob& imprimante, TextesPanneau& panneau);
// Weighted signals (view kind 4): recorded channels left, weighted right.
void ImprimeValeurponderee(PrintJob& imprimante, TextesPanneau& panneau);
// Band-pass filtered signals (view kind 5).
void Imprimesignalfiltre(PrintJob& imprimante, TextesPanneau& panneau);
// Accelerations (view kind 6).
void ImprimeAcceleration(PrintJob& imprimante, TextesPanneau& panneau);
// Displacements (view kind 7).
void ImprimeDeplacement(PrintJob& imprimante, TextesPanneau& panneau);
// Simulated blast signals (view kind 8).
void ImprimesignalSimule(PrintJob& imprimante, TextesPanneau& panneau);

}  // namespace gvx
