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
  void DialogueVers(const fs::path& pdf, bool confirme = true) {
    dialogue = [this, pdf, confirme](QPrinter& printer, QWidget*) {
      ++dialogues;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return confirme;
    };
  }

  Scratch scratch;
  PrintDialog dialogue;  // empty: Qt's own
  int dialogues = 0;
};

void EcritOctets(const fs::path& p, const QByteArray& octets) {
  std::ofstream(p, std::ios::binary).write(octets.constData(), octets.size());
}

}  // namespace

TEST_F(RealPage, PdfWriterPageHasTheFrameOneCentimetreFromTheEdges) {
  QBuffer octets;
  octets.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&octets);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageOrientation(QPageLayout::Landscape);  // the report turns it to portrait
    PaintDeviceJob job(pdf);
    ASSERT_TRUE(PrintView(job, p, VueSignalBrut));
  }
  const fs::path fichier = scratch / "raw.pdf";
  EcritOctets(fichier, octets.data());
  EXPECT_EQ(PdfInfo(fichier, scratch), (std::pair<std::string, std::string>{"1", "595 x 842 pts (A4)"}));

  // At 150 dpi one pixel is 4 dots: the frame's sides at dots 236 and 4724
  // across and 236 and 6614 down are pixels 59, 1181, 59 and 1653.
  const Grey g = Rasterise(fichier, 150, scratch);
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
  QBuffer octets;
  octets.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&octets);
  PaintDeviceJob job(pdf);
  p.EdtTmin = "beginning";
  EXPECT_THROW(PrintView(job, p, VueSignalBrut), ConversionError);
  EXPECT_EQ(octets.size(), 0);
}

TEST_F(RealPage, PrintCommandThroughTheDialog) {
  // Confirmed: one portrait page in the file chosen.
  const fs::path a = scratch / "a.pdf";
  DialogueVers(a);
  CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
  BtbnImprimeClick(nullptr, p, dialogue);
  EXPECT_EQ(dialogues, 1);
  EXPECT_EQ(PdfInfo(a, scratch).first, "1");
  EXPECT_EQ(PdfInfo(a, scratch).second.substr(0, 9), "595 x 842");

  // Cancelled, view kind 0, a time box that is not a number: no file at all.
  const fs::path b = scratch / "b.pdf";
  DialogueVers(b, false);
  BtbnImprimeClick(nullptr, p, dialogue);
  Etat.TypeAffichage = VueAucune;
  DialogueVers(b);
  BtbnImprimeClick(nullptr, p, dialogue);
  EXPECT_EQ(dialogues, 3);  // shown for kind 0 too, and nothing printed
  Etat.TypeAffichage = VueSignalBrut;
  p.EdtTmax = "4 s";
  EXPECT_THROW(BtbnImprimeClick(nullptr, p, dialogue), ConversionError);
  EXPECT_EQ(dialogues, 4);
  EXPECT_FALSE(fs::exists(b));

  // A view not computed is refused before the dialog.
  Etat.TypeAffichage = VuePonderee;
  EXPECT_THROW(BtbnImprimeClick(nullptr, p, dialogue), Error);
  EXPECT_EQ(dialogues, 4);
}

TEST_F(RealPage, QtPrintDialogToAPdfFile) {
  const fs::path c = scratch / "c.pdf";
  QPrinter& printer = CurrentPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(c.string()));
  // Qt's own dialog, used as a user would once it is up: "Print to File
  // (PDF)" chosen in the printer list, the file named, then confirmed.
  bool vu = false;
  QTimer minuterie;
  minuterie.setInterval(20);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!d || vu) return;
    vu = true;
    for (auto* liste : d->findChildren<QComboBox*>())
      for (int k = 0; k < liste->count(); ++k)
        if (liste->itemText(k).contains("Print to File")) liste->setCurrentIndex(k);
    if (auto* nom = d->findChild<QLineEdit*>("filename")) nom->setText(QString::fromStdString(c.string()));
    d->accept();
  });
  minuterie.start();
  BtbnImprimeClick(nullptr, p, dialogue);
  minuterie.stop();
  EXPECT_TRUE(vu);
  EXPECT_EQ(PdfInfo(c, scratch).first, "1");
}
#endif
