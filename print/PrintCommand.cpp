#include "print/PrintCommand.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "common/Errors.h"
#include "print/PaintDeviceJob.h"
#include "print/PrintView.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"

namespace gvx {

bool QtPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // One page per press: page ranges and copies of several pages have no use here.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  return dialog.exec() == QDialog::Accepted;
}

QPrinter& CurrentPrinter() {
  // Made on first use, with the application object there, and gone with it.
  static QPrinter* printer = nullptr;
  if (!printer) {
    printer = new QPrinter(QPrinter::HighResolution);
    qAddPostRoutine([] {
      delete printer;
      printer = nullptr;
    });
  }
  return *printer;
}

void BtbnImprimeClick(QWidget* parent, TextesPanneau& panel, const PrintDialog& dialog) {
  // No view shown yet: the dialog still opens, and nothing is printed.
  const ViewKind* view = FindViewKind(Etat.TypeAffichage);
  if (view) CheckPrintable(*view);
  QPrinter& printer = CurrentPrinter();
  const bool ok = dialog ? dialog(printer, parent) : QtPrintDialog(printer, parent);
  if (!ok) return;
  PaintDeviceJob job(printer);
  if (!view) return;
  PrintView(job, panel, *view);
  if (printer.printerState() == QPrinter::Error) throw Error("The printer refused the job");
}

}  // namespace gvx
