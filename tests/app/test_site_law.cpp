// The "Site law" window under the offscreen platform: a table opened through
// its dialog, the design as the user types, a double click handing a record
// over to the analysis window, Print through the print dialog, and a long
// reading stopped.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "WindowFixture.h"
#include "app/SiteLawWindow.h"
#include "app/ZoneDessin.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/DesignInput.h"
#include "sitelaw/TableStudy.h"

namespace gvx::apptest {

namespace {

QString Cell(const QTableView* t, int row, int column) {
  return t->model()->index(row, column).data().toString();
}

int Rows(const QTableView* t) { return t->model()->rowCount(); }

}  // namespace

class SiteLawTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestedWindow> f;
  std::vector<std::string> messages;  // the site-law window's
  std::optional<std::string> choice;  // what its open dialog gives
  int asked = 0;                      // open dialogs shown
  int prints = 0;

  TFAnalyseGeovex& W() { return *f->w; }
  SiteLawWindow& S() { return *f->w->SiteLawForm; }

  // Two example records and three peaks measured by another instrument.
  std::string Table() {
    f->Exemple("quarry_blast_1024hz.gvx");
    f->Exemple("single_charge_1024hz.gvx");
    return f->Ecrit("blasts.csv",
                    "file,distance_m,charge_kg,ppv_mm_s\n"
                    "quarry_blast_1024hz.gvx,220,45,\n"
                    "single_charge_1024hz.gvx,180,25,\n"
                    ",120,30,11.2\n"
                    ",400,80,2.6\n"
                    ",260,50,4.9\n");
  }
  void Open(const std::string& table) {
    choice = table;
    W().SiteLawMenu->trigger();
  }

 private slots:
  void init() {
    QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app")).remove(QStringLiteral("siteLawTable"));
    f = std::make_unique<TestedWindow>();
    messages.clear();
    choice.reset();
    asked = prints = 0;
    SiteLawWindow::Dialogs& d = S().Interactions();
    d.Message = [this](const std::string& m) { messages.push_back(m); };
    d.ChooseTable = [this] {
      ++asked;
      return choice;
    };
    d.Print = [this](QPrinter& printer, QWidget*) {
      ++prints;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(f->dossier.filePath(QStringLiteral("site-law.pdf")));
      return true;
    };
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
  }
  void cleanup() { f.reset(); }

  // The menu item asks for a table, reads it beside the record the analysis
  // window holds (which stays, with its view), and shows the events, the law
  // and the chart; a second showing reads the same table without asking.
  void opensATable() {
    f->Charge(f->Exemple("tunnel_blast_accel_4096hz.gvx"));
    W().Acceleration->trigger();
    const Snapshot before = Snapshot::De(*f);
    const std::string loaded = Etat.CheminEnregistrement;

    choice.reset();
    W().SiteLawMenu->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(!S().isVisible());

    const std::string table = Table();
    Open(table);
    QCOMPARE(asked, 2);
    QVERIFY(S().isVisible());
    QCOMPARE(messages, std::vector<std::string>{});
    QCOMPARE(S().TablePath(), table);
    QVERIFY(Snapshot::De(*f) == before);
    QCOMPARE(Etat.CheminEnregistrement, loaded);

    const sitelaw::TableStudy& s = S().Study();
    QVERIFY(s.law);
    QCOMPARE(Rows(S().Events), 5);
    QCOMPARE(S().Events->model()->columnCount(), 7);
    for (int row = 0; row < 5; ++row) {
      const auto cells = sitelaw::CellsOf(s.events.events[static_cast<size_t>(row)], *s.law, sitelaw::PeakKind::Component);
      for (int c = 0; c < 7; ++c) QCOMPARE(Cell(S().Events, row, c), QString::fromStdString(cells[static_cast<size_t>(c)]));
    }
    QCOMPARE(Cell(S().Events, 0, 0), QStringLiteral("quarry_blast_1024hz.gvx"));
    QCOMPARE(Cell(S().Events, 2, 0), QStringLiteral("(mm/s given)"));
    QVERIFY(S().LawText->toPlainText().startsWith(QStringLiteral("PPV = ")));
    QVERIFY(S().LawText->toPlainText().contains(QStringLiteral("5 events, R2 ")));
    // The events as blue squares, no target yet.
    const QImage chart = S().Chart->Image();
    QVERIFY(CountPixels(chart, QColor(0, 0, 255)) > 5 * 16);
    QCOMPARE(CountPixels(chart, QColor(0, 128, 0)), 0);

    S().hide();
    Open("");  // the dialog would give nothing: it is not asked
    QCOMPARE(asked, 2);
    QVERIFY(S().isVisible());
    QCOMPARE(S().TablePath(), table);
  }

  // A table that cannot be used, or rows that cannot, are named; the table
  // shown before stays.
  void badTables() {
    const std::string table = Table();
    Open(table);
    choice = f->Ecrit("nodistance.csv", "file,charge_kg\na.gvx,10\n");
    QTest::mouseClick(S().OpenButton, Qt::LeftButton);
    QCOMPARE(asked, 2);
    QCOMPARE(messages.size(), size_t{1});
    QVERIFY2(messages[0].find("distance_m") != std::string::npos, messages[0].c_str());
    QCOMPARE(S().TablePath(), table);
    QCOMPARE(Rows(S().Events), 5);
    // A table that cannot be opened is named before the reason.
    choice = f->Ecrit("gone.csv", "");
    std::filesystem::remove(*choice);
    QTest::mouseClick(S().OpenButton, Qt::LeftButton);
    QCOMPARE(messages.size(), size_t{2});
    QCOMPARE(messages[1], *choice + ": Cannot open file \"" + *choice + "\": No such file or directory");
    QCOMPARE(S().TablePath(), table);
    messages.erase(messages.begin() + 1);

    const std::string few = f->Ecrit("few.csv",
                                     "file,distance_m,charge_kg,ppv_mm_s\n"
                                     "missing.gvx,100,10,\n"
                                     ",120,30,11.2\n"
                                     ",400,,2.6\n");
    S().OpenTable(few);
    QCOMPARE(S().TablePath(), few);
    QCOMPARE(Rows(S().Events), 1);
    QVERIFY(!S().Study().law);
    const QString words = S().LawText->toPlainText();
    QVERIFY2(words.startsWith(QStringLiteral("No site law: ")), qPrintable(words));
    QVERIFY(words.contains(QStringLiteral("Line 2 left out: ")) && words.contains(QStringLiteral("missing.gvx")));
    QVERIFY(words.contains(QStringLiteral("Line 4 left out: ")));
    QCOMPARE(Cell(S().Events, 0, 5), QStringLiteral("-"));
    QCOMPARE(CountPixels(S().Chart->Image(), QColor(0, 0, 255)), 0);
    // Nothing to print, and the dialog is not shown.
    QTest::mouseClick(S().PrintButton, Qt::LeftButton);
    QCOMPARE(prints, 0);
    QVERIFY(messages.back().find("No site law to print") != std::string::npos);
  }

  // The design follows every key typed; a bad entry is said in the box.
  void designAsTyped_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("distances");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("note");  // the first row's last cell
    QTest::newRow("two distances") << "5" << "150 300" << 2 << "" << "";
    QTest::newRow("semicolons and a comma") << "6" << "100; 200,400" << 3 << "" << "";
    // 0.5 mm/s is met far beyond the scaled distances of the events.
    QTest::newRow("low target: extrapolated") << "0.5" << "2000" << 1 << "" << "extrapolated";
    QTest::newRow("no distance yet") << "5" << "" << 0 << "Type a target" << "";
    QTest::newRow("target not a number") << "5x" << "150" << 0 << "The target '5x' is not a number above 0" << "";
    QTest::newRow("target 0") << "0" << "150" << 0 << "The target '0' is not a number above 0" << "";
    QTest::newRow("distance not a number") << "5" << "150 abc" << 0
                                           << "The distance 'abc' is not a number of metres above 0" << "";
    QTest::newRow("negative distance") << "5" << "-150" << 0
                                       << "The distance '-150' is not a number of metres above 0" << "";
  }
  void designAsTyped() {
    QFETCH(QString, target);
    QFETCH(QString, distances);
    QFETCH(int, rows);
    QFETCH(QString, status);
    QFETCH(QString, note);
    Open(Table());
    QTest::keyClicks(S().TargetEdit, target);
    QTest::keyClicks(S().DistancesEdit, distances);
    QCOMPARE(S().DesignTable->rowCount(), rows);
    QCOMPARE(static_cast<int>(S().Design().size()), rows);
    if (!status.isEmpty()) QVERIFY2(S().DesignStatus->text().startsWith(status), qPrintable(S().DesignStatus->text()));
    if (rows == 0) return;
    QCOMPARE(Cell(S().DesignTable, 0, 3), note);
    // The rows are the library's for what was typed.
    const sitelaw::DesignInput in = sitelaw::ParseDesignInput(target.toStdString(), distances.toStdString());
    const sitelaw::Design design =
        sitelaw::DesignCharges(*S().Study().law, *in.target, in.distances, sitelaw::Scaling::SquareRoot);
    QVERIFY(design.problems.empty());
    const auto& expected = design.rows;
    for (int r = 0; r < rows; ++r) {
      const auto cells = sitelaw::CellsOf(expected[static_cast<size_t>(r)]);
      for (int c = 0; c < 4; ++c)
        QCOMPARE(Cell(S().DesignTable, r, c), QString::fromStdString(cells[static_cast<size_t>(c)]));
    }
    // The target is drawn in green on the chart.
    QVERIFY(CountPixels(S().Chart->Image(), QColor(0, 128, 0)) > 0);
  }

  // Three events so scattered that the bound never falls to the target: the
  // design is refused in the box, the line's charges are not offered alone.
  void designRefused() {
    const std::string table = f->Ecrit("scattered.csv",
                                       "file,distance_m,charge_kg,ppv_mm_s\n"
                                       ",100,1,1\n,200,1,40\n,400,1,2\n");
    Open(table);
    QVERIFY(S().Study().law);
    QTest::keyClicks(S().TargetEdit, "1");
    QTest::keyClicks(S().DistancesEdit, "100");
    const sitelaw::Design design = sitelaw::DesignCharges(*S().Study().law, 1, {100}, sitelaw::Scaling::SquareRoot);
    QCOMPARE(design.problems.size(), size_t{1});
    QCOMPARE(S().DesignStatus->text(), QString::fromStdString(design.problems[0].text));
    QCOMPARE(S().DesignTable->rowCount(), 0);
  }

  // The table is remembered between runs: a first showing reads the one an
  // earlier run read, without asking; a table read is remembered; one whose
  // file has gone is not read, and the window asks.
  void tableRemembered() {
    QSettings settings(QStringLiteral("gvx"), QStringLiteral("gvx-app"));
    const std::string table = Table();
    settings.setValue(QStringLiteral("siteLawTable"), QString::fromStdString(table));
    W().SiteLawMenu->trigger();
    QCOMPARE(asked, 0);
    QCOMPARE(S().TablePath(), table);
    QCOMPARE(Rows(S().Events), 5);
    QVERIFY2(S().TableLabel->text().endsWith(QStringLiteral(": 5 events")), qPrintable(S().TableLabel->text()));

    const std::string other = f->Ecrit("other.csv", "file,distance_m,charge_kg,ppv_mm_s\n,120,30,11.2\n,400,80,2.6\n"
                                                    ",260,50,4.9\n,260,50,\n");
    S().OpenTable(other);
    QCOMPARE(S().TablePath(), other);
    QCOMPARE(settings.value(QStringLiteral("siteLawTable")).toString(), QString::fromStdString(other));
    // One row left out, in the singular.
    QVERIFY2(S().TableLabel->text().endsWith(QStringLiteral(": 3 events, 1 row left out")),
             qPrintable(S().TableLabel->text()));

    S().hide();
    QFile::remove(QString::fromStdString(other));
    QCOMPARE(SiteLawWindow::RememberedTable(), std::string());
  }

  // A double click on an event hands its record over to the analysis window,
  // which loads and draws it; an event without a record says so.
  void doubleClickOpensTheRecord() {
    Open(Table());
    QVERIFY(QTest::qWaitForWindowExposed(&S()));
    const auto DoubleClick = [&](int row) {
      QTableView* t = S().Events;
      const QRect cell = t->visualRect(t->model()->index(row, 0));
      // The view takes a double click on the item its press chose.
      QTest::mousePress(t->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    };
    DoubleClick(1);
    const std::string record = f->dossier.filePath(QStringLiteral("single_charge_1024hz.gvx")).toStdString();
    QCOMPARE(Etat.CheminEnregistrement, record);
    QVERIFY(Etat.SignalCharge);
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    QCOMPARE(W().PaintBoxSignal->Image(), Reference(VueSignalBrut, f->Textes(), W().PaintBoxSignal->size()));
    QCOMPARE(f->messages, std::vector<std::string>{});

    DoubleClick(3);
    QCOMPARE(Etat.CheminEnregistrement, record);
    QCOMPARE(messages.size(), size_t{1});
    QVERIFY2(messages[0].find("Line 5") != std::string::npos, messages[0].c_str());
  }

  // "Print": the print dialog, then an A4 page with the law and the chart,
  // and a page listing the events and the rows left out.
  void printsTheLawAndItsEvents() {
    Table();
    Open(f->Ecrit("blasts-and-one-bad.csv",
                  "file,distance_m,charge_kg,ppv_mm_s\n"
                  "quarry_blast_1024hz.gvx,220,45,\n"
                  "single_charge_1024hz.gvx,180,25,\n"
                  ",120,30,11.2\n"
                  ",400,80,2.6\n"
                  ",260,50,4.9\n"
                  ",300,40,\n"));
    QTest::keyClicks(S().TargetEdit, "5");
    QTest::keyClicks(S().DistancesEdit, "150 300");
    QTest::mouseClick(S().PrintButton, Qt::LeftButton);
    QCOMPARE(prints, 1);
    QCOMPARE(messages, std::vector<std::string>{});
    QFile page(f->dossier.filePath(QStringLiteral("site-law.pdf")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {page.fileName(), QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) QSKIP("pdftotext is not there");
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QStringLiteral("Site law")) && words.contains(QStringLiteral("PPV = ")) &&
                 words.contains(QStringLiteral("Charge per delay for 5.00 mm/s")) &&
                 words.contains(QStringLiteral("Site law: the events")) &&
                 words.contains(QStringLiteral("quarry_blast_1024hz.gvx")) &&
                 words.contains(QStringLiteral("(mm/s given)")) && words.contains(QStringLiteral("1 row left out")) &&
                 words.contains(QStringLiteral("Line 7: ")),
             qPrintable(words));
  }

  // A long reading shows its progress with "Stop"; stopped, the table shown
  // before stays and the analysis window's record is untouched.
  void stopReading() {
    const std::string table = Table();
    Open(table);
    f->Charge(f->Exemple());
    const Snapshot before = Snapshot::De(*f);
    S().ProgressDelayMs = 0;
    std::vector<int> seen;
    connect(&S(), &SiteLawWindow::ReadProgress, this, [&](int done, int) {
      seen.push_back(done);
      if (done != 1) return;
      auto* box = S().findChild<QProgressDialog*>();
      QVERIFY(box && box->isVisible() && box->isModal());
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Stop")) b->click();
    });
    f->Exemple("quarry_blast_eq120_2048hz.gvx");
    const std::string longer = f->Ecrit("longer.csv",
                                        "file,distance_m,charge_kg\n"
                                        "quarry_blast_1024hz.gvx,220,45\n"
                                        "quarry_blast_eq120_2048hz.gvx,310,60\n"
                                        "single_charge_1024hz.gvx,180,25\n");
    S().OpenTable(longer);
    QCOMPARE(seen, (std::vector<int>{0, 1}));
    QCOMPARE(S().TablePath(), table);
    QCOMPARE(Rows(S().Events), 5);
    QVERIFY(S().TableLabel->text().contains(QStringLiteral("stopped")));
    QVERIFY(S().findChild<QProgressDialog*>() == nullptr);
    QVERIFY(Snapshot::De(*f) == before);
    QCOMPARE(messages, std::vector<std::string>{});
  }

  // A table of 3,000 events: while its records are read the event loop keeps
  // turning (a timer's ticks arrive), the rows appear at once, and read
  // again, a "Stop" pressed from that timer halfway ends the reading with
  // the rows shown before still there.
  void longTableStaysLive() {
    f->Exemple("quarry_blast_1024hz.gvx");
    std::string rows = "file,distance_m,charge_kg,ppv_mm_s\n";
    for (int i = 0; i < 3000; ++i) {
      const std::string distance = std::to_string(100 + i) + ".5", charge = std::to_string(20 + i % 50);
      // One row in fifty has a record to read; the others give their peak.
      rows += i % 50 == 0 ? "quarry_blast_1024hz.gvx," + distance + "," + charge + ",\n"
                          : "," + distance + "," + charge + "," + std::to_string(2 + i % 17) + ".25\n";
    }
    const std::string table = f->Ecrit("long.csv", rows);
    S().show();
    S().ProgressDelayMs = 0;
    int ticks = 0, lastDone = 0, afterStop = 0;
    bool stopped = false;
    connect(&S(), &SiteLawWindow::ReadProgress, this, [&](int done, int) {
      lastDone = done;
      if (stopped) ++afterStop;
    });
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();

    S().OpenTable(table);
    QCOMPARE(messages, std::vector<std::string>{});
    QCOMPARE(S().TablePath(), table);
    QCOMPARE(Rows(S().Events), 3000);
    QVERIFY(S().Study().law);
    QVERIFY2(ticks > 0, "the event loop stood still while the records were read");

    ticks = 0;
    QTimer stopper;
    stopper.setInterval(1);
    connect(&stopper, &QTimer::timeout, this, [&] {
      auto* box = S().findChild<QProgressDialog*>();
      if (stopped || !box || !box->isVisible() || lastDone < 1500) return;
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Stop")) {
          stopped = true;
          QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    stopper.start();
    S().OpenTable(table);
    QVERIFY(stopped);
    QVERIFY2(afterStop <= 1, qPrintable(QString::number(afterStop)));
    QVERIFY(lastDone < 3000);
    QVERIFY(S().TableLabel->text().contains(QStringLiteral("stopped")));
    QCOMPARE(Rows(S().Events), 3000);
    QVERIFY(S().findChild<QProgressDialog*>() == nullptr);
  }
};

}  // namespace gvx::apptest

QObject* NewSiteLawTest() { return new gvx::apptest::SiteLawTest; }

#include "test_site_law.moc"
