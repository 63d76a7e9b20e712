#pragma once
#include <functional>

class QPrinter;
class QWidget;

namespace gvx {

struct TextesPanneau;

// The printer of the "Print" command: the one the print dialog leaves chosen,
// with its settings, kept from one press to the next.
QPrinter& CurrentPrinter();

// Shows the print dialog for `printer` over `parent`; true when the user
// confirms. A window holds one among its dialogs, so a test can answer it.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Qt's print dialog, one page per job.
bool QtPrintDialog(QPrinter& printer, QWidget* parent);

// "Print" (BtbnImprime): `dialog` (Qt's when empty), then the report of the current view
// kind (Etat.TypeAffichage) as one portrait page in one job on the chosen
// printer or PDF file; nothing when the dialog is cancelled or the kind is 0.
// Raises gvx::Error, for the window to show, when no record is loaded, the
// view's arrays were not computed (both before the dialog), a time box is not
// a number, or the printer refuses the job; a report that stops sends nothing
// to the printer.
void BtbnImprimeClick(QWidget* parent, TextesPanneau& panel, const PrintDialog& dialog);

}  // namespace gvx
