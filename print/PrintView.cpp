#include "print/PrintView.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "common/Errors.h"
#include "print/ChartReports.h"
#include "print/SignalReports.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {

// The report of each view kind, named beside its kind (the views know nothing
// of paper, so the table of kinds cannot hold it).
struct KindReport {
  int32_t kind;
  void (*print)(PrintJob&, TextesPanneau&);
};
constexpr KindReport kReports[] = {
    {VueSignalBrut, ImprimeSignal},       {VueVitesseFrequence, ImprimeSignalCourbe},
    {VueSpectres, ImprimeSignalavecFFT},  {VuePonderee, ImprimeValeurponderee},
    {VueFiltree, Imprimesignalfiltre},    {VueAcceleration, ImprimeAcceleration},
    {VueDeplacement, ImprimeDeplacement}, {VueSimulee, ImprimesignalSimule},
    {VueConformite, ImprimeConformite},
};

// One report per kind, each in the kind's place (VueSignalBrut first): a
// report missing, doubled or out of place stops the build.
consteval bool OneReportPerKindInPlace() {
  if (std::size(kReports) != VueConformite - VueSignalBrut + 1) return false;
  for (size_t i = 0; i < std::size(kReports); ++i)
    if (kReports[i].kind != VueSignalBrut + static_cast<int32_t>(i)) return false;
  return true;
}
static_assert(OneReportPerKindInPlace(), "each view kind needs its report, in the kinds' order");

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
  kReports[view.kind - VueSignalBrut].print(job, panel);
}

}  // namespace gvx
