// A report through a real print queue: a private cupsd with a CUPS-PDF queue;
// the PDF the queue writes must hold the one page with its frame.
#ifdef GVX_HAVE_PRINT_QT
#include <gtest/gtest.h>
#include <pwd.h>

#include <QPrinter>
#include <QPrinterInfo>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/Errors.h"
#include "print/PrintCommand.h"
#include "PrintTestSupport.h"
#include "PrivateCups.h"
#include "QtPrintSupport.h"

using namespace gvx;
using namespace gvx::test;
namespace fs = std::filesystem;

namespace {

// Before main: no print code of this process may reach the machine's own server.
const bool kAimed = (PrivateCups::Aim(), true);

class PrintQueue : public PageTest {
 protected:
  void SetUp() override {
    const std::string& problem = PrivateCups::Instance().Problem();
    if (!problem.empty()) GTEST_SKIP() << "No print queue to test on: " << problem;
    PageTest::SetUp();
    EnsureApplication();
    for (int i = 0; i < 4096; ++i) Etat.VoieVerticale[static_cast<size_t>(i)] = (i % 50) - 25;
    Etat.TypeAffichage = VueSignalBrut;
    // The dialog as a user leaves it: the CUPS-PDF queue chosen, the job named.
    dialog = [this](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::NativeFormat);
      printer.setPrinterName(PrivateCups::kQueue);
      printer.setDocName(QString::fromStdString(title));
      return true;
    };
  }

  // Jobs the queue has seen, finished or not.
  size_t Jobs() {
    const auto r = gvxtest::RunProgram(std::string("lpstat -W all -o ") + PrivateCups::kQueue, {}, scratch.path());
    size_t n = 0;
    for (char c : r.out) n += c == '\n';
    return n;
  }

  // The PDF cups-pdf writes for the job, in the submitting user's ~/PDF, named after the title.
  fs::path WaitForPdf() {
    const passwd* pw = ::getpwuid(::getuid());
    const fs::path dir = fs::path(pw ? pw->pw_dir : "/root") / "PDF";
    for (int k = 0; k < 600; ++k) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(title, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".pdf") {
          // Complete once its trailer is written.
          if (gvxtest::FileText(e.path()).find("%%EOF") != std::string::npos) return e.path();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  Scratch scratch;
  PrintDialog dialog;
  std::string title = "gvx-print-test-" + std::to_string(::getpid());
};

}  // namespace

TEST_F(PrintQueue, ReportThroughACupsPdfQueue) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(PrivateCups::kQueue));
  BtbnImprimeClick(nullptr, p, dialog);
  const QPrinter& printer = CurrentPrinter();
  EXPECT_EQ(printer.printerName().toStdString(), PrivateCups::kQueue);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

  const fs::path pdf = WaitForPdf();
  ASSERT_FALSE(pdf.empty()) << "the queue wrote no PDF within 60 s";
  const auto [pages, size] = PdfInfo(pdf, scratch);
  EXPECT_EQ(pages, "1");
  EXPECT_EQ(size.substr(0, 9), "595 x 842");

  // The page origin is the printable area's corner: the frame's left side is
  // 1 cm right of it. At 72 dpi one pixel is one point.
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
  const Grey g = Rasterise(pdf, 72, scratch);
  ASSERT_EQ(g.w, 595);
  const int left = static_cast<int>(area.left() + 72 / 2.54 + 0.5);
  const int top = static_cast<int>(area.top() + 72 / 2.54 + 0.5);
  EXPECT_LT(g.darkest(left, 400), 128);
  EXPECT_LT(g.darkest(300, top), 128);
  EXPECT_GT(g.darkest(left - 6, 400), 200);
  // The green vertical trace around its axis at 25.25 cm from the origin.
  EXPECT_LT(g.darkest(200, static_cast<int>(area.top() + 25.25 * 72 / 2.54), 4), 200);
  std::error_code ec;
  fs::remove(pdf, ec);
}

TEST_F(PrintQueue, AbandonedReportSendsNoJob) {
  const size_t before = Jobs();
  p.EdtTmin = "start";
  EXPECT_THROW(BtbnImprimeClick(nullptr, p, dialog), ConversionError);
  EXPECT_EQ(Jobs(), before);
}
#endif
