// Real pages: a report through Qt's PDF writer, and the Print command through
// its dialog to a PDF file. An abandoned report leaves no bytes and no file.
#ifdef GVX_HAVE_PRINT_QT
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/Errors.h"
#include "print/PaintDeviceJob.h"
#include "print/PrintCommand.h"
#include "print/PrintView.h"
#include "PrintTestSupport.h"
#include "QtPrintSupport.h"

using namespace gvx;
using namespace gvx::test;
namespace fs = std::filesystem;

namespace {

class RealPage : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    EnsureApplication();
    for (int i = 0; i < 4096; ++i) Etat.VoieRadiale[static_cast<size_t>(i)] = (i % 64) - 32;
    Etat.TypeAffichage = VueSignalBrut;
  }
  // A dialog that picks a PDF file and confirms; counts its calls.
  void DialogTo(const fs::path& pdf, bool confirm = true) {
    dialog = [this, pdf, confirm](QPrinter& printer, QWidget*) {
      ++dialogs;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return confirm;
    };
  }

  Scratch scratch;
  PrintDialog dialog;  // empty: Qt's own
  int dialogs = 0;
};

void WriteBytes(const fs::path& p, const QByteArray& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.constData(), bytes.size());
}

}  // namespace

TEST_F(RealPage, PdfWriterPageHasTheFrameOneCentimetreFromTheEdges) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&bytes);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageOrientation(QPageLayout::Landscape);  // the report turns it to portrait
    PaintDeviceJob job(pdf);
    PrintView(job, p, *FindViewKind(VueSignalBrut));
  }
  const fs::path file = scratch / "raw.pdf";
  WriteBytes(file, bytes.data());
  EXPECT_EQ(PdfInfo(file, scratch), (std::pair<std::string, std::string>{"1", "595 x 842 pts (A4)"}));

  // At 150 dpi one pixel is 4 dots: the frame's sides at dots 236 and 4724
  // across and 236 and 6614 down are pixels 59, 1181, 59 and 1653.
  const Grey g = Rasterise(file, 150, scratch);
  ASSERT_EQ(g.w, 1240);
  EXPECT_LT(g.darkest(59, 800), 100);
  EXPECT_LT(g.darkest(1181, 800), 100);
  EXPECT_LT(g.darkest(600, 59), 100);
  EXPECT_LT(g.darkest(600, 1653), 100);
  EXPECT_GT(g.darkest(50, 800), 200);   // white paper outside the frame
  EXPECT_GT(g.darkest(600, 1665), 200);
  // The blue radial trace, around its axis at 16.25 cm (dot 3839, pixel 960).
  EXPECT_LT(g.darkest(300, 960, 6), 200);
}

TEST_F(RealPage, AbandonedReportLeavesNoBytes) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&bytes);
  PaintDeviceJob job(pdf);
  p.EdtTmin = "beginning";
  EXPECT_THROW(PrintView(job, p, *FindViewKind(VueSignalBrut)), ConversionError);
  EXPECT_EQ(bytes.size(), 0);
}

TEST_F(RealPage, PrintCommandThroughTheDialog) {
  // Confirmed: one portrait page in the file chosen.
  const fs::path a = scratch / "a.pdf";
  DialogTo(a);
  CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
  BtbnImprimeClick(nullptr, p, dialog);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(PdfInfo(a, scratch).first, "1");
  EXPECT_EQ(PdfInfo(a, scratch).second.substr(0, 9), "595 x 842");

  // Cancelled, view kind 0, a time box that is not a number: no file at all.
  const fs::path b = scratch / "b.pdf";
  DialogTo(b, false);
  BtbnImprimeClick(nullptr, p, dialog);
  Etat.TypeAffichage = VueAucune;
  DialogTo(b);
  BtbnImprimeClick(nullptr, p, dialog);
  EXPECT_EQ(dialogs, 3);  // shown for kind 0 too, and nothing printed
  Etat.TypeAffichage = VueSignalBrut;
  p.EdtTmax = "4 s";
  EXPECT_THROW(BtbnImprimeClick(nullptr, p, dialog), ConversionError);
  EXPECT_EQ(dialogs, 4);
  EXPECT_FALSE(fs::exists(b));

  // A view not computed is refused before the dialog.
  Etat.TypeAffichage = VuePonderee;
  EXPECT_THROW(BtbnImprimeClick(nullptr, p, dialog), Error);
  EXPECT_EQ(dialogs, 4);
}

TEST_F(RealPage, QtPrintDialogToAPdfFile) {
  const fs::path c = scratch / "c.pdf";
  QPrinter& printer = CurrentPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(c.string()));
  // Qt's own dialog, used as a user would once it is up: "Print to File
  // (PDF)" chosen in the printer list, the file named, then confirmed.
  bool seen = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!d || seen) return;
    seen = true;
    for (auto* liste : d->findChildren<QComboBox*>())
      for (int k = 0; k < liste->count(); ++k)
        if (liste->itemText(k).contains("Print to File")) liste->setCurrentIndex(k);
    if (auto* name = d->findChild<QLineEdit*>("filename")) name->setText(QString::fromStdString(c.string()));
    d->accept();
  });
  timer.start();
  BtbnImprimeClick(nullptr, p, dialog);
  timer.stop();
  EXPECT_TRUE(seen);
  EXPECT_EQ(PdfInfo(c, scratch).first, "1");
}
#endif
