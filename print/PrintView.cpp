#include "print/PrintView.h"

#include <iterator>
#include <string>

#include "common/Errors.h"
#include "print/ChartReports.h"
#include "print/SignalReports.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {

// The report of each view kind, keyed by the kind (the views know nothing of
// paper, so the table of kinds cannot hold it).
struct KindReport {
  int32_t kind;
  void (*print)(PrintJob&, TextesPanneau&);
};
constexpr KindReport kReports[] = {
    {VueSignalBrut, ImprimeSignal},       {VueVitesseFrequence, ImprimeSignalCourbe},
    {VueSpectres, ImprimeSignalavecFFT},  {VuePonderee, ImprimeValeurponderee},
    {VueFiltree, Imprimesignalfiltre},    {VueAcceleration, ImprimeAcceleration},
    {VueDeplacement, ImprimeDeplacement}, {VueSimulee, ImprimesignalSimule},
};

// Every kind of the table (VueSignalBrut to VueSimulee) has exactly one report.
consteval bool EachKindOnce() {
  if (std::size(kReports) != VueSimulee - VueSignalBrut + 1) return false;
  for (int32_t kind = VueSignalBrut; kind <= VueSimulee; ++kind) {
    int reports = 0;
    for (const KindReport& r : kReports) reports += r.kind == kind ? 1 : 0;
    if (reports != 1) return false;
  }
  return true;
}
static_assert(EachKindOnce(), "each view kind needs exactly one report");

}  // namespace

void CheckPrintable(const ViewKind& view) {
  if (!Etat.SignalCharge) throw Error("Sismic Signal not loaded");
  // A view whose arrays its command has not computed for the current record.
  if (!(Etat.*view.computed))
    throw Error(std::string("Nothing to print: the ") + view.arrays +
                " have not been computed for the record as it stands; run the command again first");
}

void PrintView(PrintJob& job, TextesPanneau& panel, const ViewKind& view) {
  CheckPrintable(view);
  for (const KindReport& r : kReports)
    if (r.kind == view.kind) return r.print(job, panel);
}

}  // namespace gvx
