#include "print/PrintView.h"

#include <iterator>
#include <string>

#include "common/Errors.h"
#include "print/ChartReports.h"
#include "print/SignalReports.h"
#include "records/AnalysisState.h"
#include "views/ViewKinds.h"

namespace gvx {

namespace {
// The report of each view kind, in the order of the kinds' table (1 to 8).
constexpr void (*kReports[])(PrintJob&, TextesPanneau&) = {
    ImprimeSignal,         ImprimeSignalCourbe, ImprimeSignalavecFFT, ImprimeValeurponderee,
    Imprimesignalfiltre,   ImprimeAcceleration, ImprimeDeplacement,   ImprimesignalSimule};
static_assert(std::size(kReports) == VueSimulee);
}  // namespace

void CheckPrintable(int32_t kind) {
  const ViewKind* v = FindViewKind(kind);
  if (!v) return;
  if (!Etat.SignalCharge) throw Error("Sismic Signal not loaded");
  // A view whose arrays its command has not computed for the current record.
  if (!(Etat.*v->computed))
    throw Error(std::string("Nothing to print: the ") + v->arrays +
                " have not been computed for the record as it stands; run the command again first");
}

bool PrintView(PrintJob& job, TextesPanneau& panel, int32_t kind) {
  CheckPrintable(kind);
  if (!FindViewKind(kind)) return false;
  kReports[kind - VueSignalBrut](job, panel);
  return true;
}

}  // namespace gvx
