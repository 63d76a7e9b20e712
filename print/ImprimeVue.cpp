/*
 * Guards and dispatches the print of a view kind: VerifieVue checks that a record is loaded and
 * that the kind's arrays were computed, then ImprimeVue calls that kind's report. The checks run
 * before any report starts a job, so a refused view never begins one. Kinds outside
 * VueSignalBrut..VueSimulee pass the checks and make ImprimeVue return false without printing.
 */
#include "print/ImprimeVue.h"

#include <string>

#include "common/Errors.h"
#include "print/ChartReports.h"
#include "print/SignalReports.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {
// Refuses a view whose arrays its command has not computed for the current record.
void VerifieCalcule(bool calcule, const char* quoi) {
  if (!calcule)
    throw Error(std::string("Nothing to print: the ") + quoi +
                " have not been computed for the record as it stands; run the command again first");
}
}  // namespace

void VerifieVue(int32_t kind) {
  // Kinds outside the range, such as 0 or VueConformite, are left to ImprimeVue's default.
  if (kind < VueSignalBrut || kind > VueSimulee) return;
  // Loaded is checked first, so an empty record gives this message rather than a missing array's.
  if (!Etat.SignalCharge) throw Error("Sismic Signal not loaded");
  switch (kind) {
    case VueVitesseFrequence: VerifieCalcule(Etat.CourbeVFCalculee, "velocity-frequency points"); break;
    case VueSpectres: VerifieCalcule(Etat.FFTCalculee, "spectra"); break;
    case VuePonderee: VerifieCalcule(Etat.PonderationCalculee, "weighted signals"); break;
    case VueFiltree: VerifieCalcule(Etat.FiltreCalcule, "filtered signals"); break;
    case VueAcceleration: VerifieCalcule(Etat.AccelerationCalculee, "accelerations"); break;
    case VueDeplacement: VerifieCalcule(Etat.DeplacementCalcule, "displacements"); break;
    case VueSimulee: VerifieCalcule(Etat.SimulationCalculee, "simulated signals"); break;
    default: break;  // the raw view
  }
}

bool ImprimeVue(PrintJob& imprimante, TextesPanneau& panneau, int32_t kind) {
  VerifieVue(kind);
  switch (kind) {
    case VueSignalBrut: ImprimeSignal(imprimante, panneau); break;
    case VueVitesseFrequence: ImprimeSignalCourbe(imprimante, panneau); break;
    case VueSpectres: ImprimeSignalavecFFT(imprimante, panneau); break;
    case VuePonderee: ImprimeValeurponderee(imprimante, panneau); break;
    case VueFiltree: Imprimesignalfiltre(imprimante, panneau); break;
    case VueAcceleration: ImprimeAcceleration(imprimante, panneau); break;
    case VueDeplacement: ImprimeDeplacement(imprimante, panneau); break;
    case VueSimulee: ImprimesignalSimule(imprimante, panneau); break;
    // False tells the caller that nothing was printed.
    default: return false;
  }
  return true;
}

}  // namespace gvx
