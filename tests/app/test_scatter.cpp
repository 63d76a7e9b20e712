// The "Scatter..." dialog under the offscreen platform: a run to its end with
// its chart and percentiles, the peaks and lost holes as gvx simulate prints
// them, a scan's best delay, a long run stopped or given up by closing, the
// refusals said in the dialog, and Print through the print dialog.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "WindowFixture.h"
#include "support/RunProgram.h"
#include "app/ScatterDialog.h"
#include "app/ZoneDessin.h"
#include "common/DecimalSeparator.h"
#include "common/Fixed.h"
#include "scatter/ScatterChart.h"
#include "scatter/ScatterInput.h"

namespace gvx::apptest {

namespace {

// Waits for a run; generous, as a loaded machine may be slow.
constexpr int kRunWait = 60000;

}  // namespace

class ScatterTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestedWindow> f;
  std::vector<std::string> messages;  // the dialog's
  int prints = 0;

  TFAnalyseGeovex& W() { return *f->w; }
  ScatterDialog& D() { return *f->w->ScatterForm; }

  void LoadRecordAndSequence(const std::string& record = "quarry_blast_1024hz.gvx") {
    f->Charge(f->Exemple(record));
    f->choixSequence = f->Exemple("sequence.txt");
    W().Squencedetir1->trigger();
    QVERIFY(Etat.SequenceChargee);
  }
  void Type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  void Fill(const QString& scatter, const QString& trials, const QString& limit) {
    Type(D().ScatterEdit, scatter);
    Type(D().TrialsEdit, trials);
    Type(D().LimitEdit, limit);
  }
  // "Run", then waits for its end; false when it did not end.
  bool RunToTheEnd() {
    QSignalSpy ended(&D(), &ScatterDialog::RunEnded);
    QTest::mouseClick(D().RunButton, Qt::LeftButton);
    return ended.count() == 1 || ended.wait(kRunWait);
  }

 private slots:
  void init() {
    f = std::make_unique<TestedWindow>();
    messages.clear();
    prints = 0;
    ScatterDialog::Dialogs& d = D().Interactions();
    d.Message = [this](const std::string& m) { messages.push_back(m); };
    d.Print = [this](QPrinter& printer, QWidget*) {
      ++prints;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(f->dossier.filePath(QStringLiteral("scatter.pdf")));
      return true;
    };
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
    W().ScatterMenu->trigger();
    QVERIFY(D().isVisible());
  }
  void cleanup() { f.reset(); }

  // The run ends with the library's own numbers for the same settings (seed 1),
  // in words and on the chart.
  void runsToTheEnd_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("scatter");
    QTest::addColumn<QString>("trials");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("scan");
    QTest::newRow("histogram") << "." << "1.5" << "200" << "" << false;
    QTest::newRow("histogram with a limit") << "." << "2" << "150" << "4" << false;
    QTest::newRow("comma separator") << "," << "0,5" << "100" << "3,5" << false;
    QTest::newRow("no scatter: one bar") << "." << "0" << "20" << "" << false;
    QTest::newRow("delay scan") << "." << "1" << "40" << "" << true;
  }
  void runsToTheEnd() {
    QFETCH(QString, separator);
    QFETCH(QString, scatter);
    QFETCH(QString, trials);
    QFETCH(QString, limit);
    QFETCH(bool, scan);
    SetDecimalSeparator(separator.toLatin1().at(0));
    LoadRecordAndSequence();
    Fill(scatter, trials, limit);
    D().ScanBox->setChecked(scan);
    Type(D().FromEdit, QStringLiteral("10"));
    Type(D().ToEdit, QStringLiteral("40"));
    Type(D().StepEdit, QStringLiteral("10"));
    QVERIFY(RunToTheEnd());
    QVERIFY(!D().Running());
    QVERIFY2(D().Result().has_value(), qPrintable(D().Status->text()));
    QCOMPARE(D().Progress->value(), D().Progress->maximum());
    QVERIFY(D().RunButton->isEnabled() && !D().StopButton->isEnabled());
    QCOMPARE(messages, std::vector<std::string>{});

    // The same run straight through the library, on one thread.
    scatter::Request r;
    QVERIFY(scatter::ReadInput({scatter.toStdString(), trials.toStdString(), limit.toStdString(), scan, "10", "40",
                                "10"},
                               r)
                .empty());
    const scatter::Settings s = r.settings;
    const scatter::Signature sig = scatter::SignatureOfLoadedRecord();
    const std::vector<double> times = scatter::LoadedFiringTimes();
    const auto d = scatter::RunTrials(sig, times, s);
    QVERIFY(d);
    scatter::ChartData expected{d->Ppv(), d->ppv, r.limit, std::nullopt, std::nullopt,
                                scatter::RunTitle(times.size(), s)};
    if (r.limit) expected.share = scatter::ShareOver(d->Ppv(), *r.limit);
    if (scan) {
      expected.scan = scatter::DelayScan(sig, static_cast<int32_t>(times.size()), *r.delays, s);
      QCOMPARE(D().Result()->scan->rows.size(), size_t{4});
    }
    QString words;
    for (const std::string& line : scatter::ResultsInWords(expected)) words += QString::fromStdString(line) + "\n";
    words.chop(1);
    QCOMPARE(D().Words->toPlainText(), words);
    QVERIFY(words.contains(QStringLiteral("PPV: P5 ")));
    QCOMPARE(D().Result()->ppv, expected.ppv);

    // Histogram: its bars with P50 in green and P95 in red; scan: P50 in
    // blue and P95 in red with the best delay in green.
    const QImage chart = D().Chart->Image();
    QVERIFY(CountPixels(chart, QColor(255, 0, 0)) > 100);
    // With no scatter P95 is drawn over P50.
    if (scan || expected.spread.p50 != expected.spread.p95) QVERIFY(CountPixels(chart, QColor(0, 128, 0)) > 100);
    if (scan)
      QVERIFY(CountPixels(chart, QColor(0, 0, 255)) > 100);
    else
      QVERIFY(CountPixels(chart, QColor(120, 150, 230)) > 100);
  }

  // Every peak's percentiles and the trials that lost a hole outside the
  // record, in the words and numbers gvx simulate gives for the same run.
  void sayWhatTheCommandSays_data() {
    QTest::addColumn<QString>("scatter");
    QTest::addColumn<QString>("trials");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<int>("lostLines");  // of the command's standard error
    QTest::newRow("no hole lost") << "1.5" << "200" << false << 0;
    QTest::newRow("delay scan") << "1" << "40" << true << 0;
    // Three standard deviations stay inside; a few draws beyond them do not.
    QTest::newRow("holes lost, with a scan") << "1200" << "1000" << true << 2;
  }
  void sayWhatTheCommandSays() {
    QFETCH(QString, scatter);
    QFETCH(QString, trials);
    QFETCH(bool, scan);
    QFETCH(int, lostLines);
    LoadRecordAndSequence();
    Fill(scatter, trials, QString());
    D().ScanBox->setChecked(scan);
    Type(D().FromEdit, QStringLiteral("10"));
    Type(D().ToEdit, QStringLiteral("20"));
    Type(D().StepEdit, QStringLiteral("10"));
    QVERIFY(RunToTheEnd());
    QVERIFY2(D().Result(), qPrintable(D().Status->text()));

    std::vector<std::string> args{Etat.CheminEnregistrement, "--sequence", Etat.FichierSequence, "--scatter-ms",
                                  scatter.toStdString(), "--trials", trials.toStdString()};
    if (scan) args.insert(args.end(), {"--delay-scan", "10:20:10"});
    const gvxtest::ProgramRun run = gvxtest::RunProgram(
        gvxtest::ShellQuote(Variable("GVX_BIN").string()) + " simulate", args, f->dossier.path().toStdString());
    QCOMPARE(run.status, 0);
    // The command's table: the lines after its title, up to the first not indented.
    const QStringList out = QString::fromStdString(run.out).split('\n');
    QStringList table;
    for (qsizetype k = 1; k < out.size() && out[k].startsWith(QStringLiteral("  ")); ++k) table << out[k];
    QCOMPARE(table.size(), 6);
    QCOMPARE(D().Peaks->toPlainText(), table.join('\n'));
    QVERIFY(table.filter(QStringLiteral("vertical")).size() == 1);

    QStringList lost;
    for (const QString& line : QString::fromStdString(run.err).split('\n', Qt::SkipEmptyParts))
      if (line.contains(QStringLiteral("lost a hole outside the record")))
        lost << line.mid(QStringLiteral("gvx simulate: ").size());
    QCOMPARE(lost.size(), lostLines);
    QCOMPARE(D().HolesNote->text(), lost.join('\n'));
    QCOMPARE(D().HolesNote->isVisibleTo(&D()), lostLines > 0);

    // A request refused next leaves no note of the run before.
    Type(D().TrialsEdit, QStringLiteral("0"));
    QVERIFY(RunToTheEnd());
    QVERIFY(!D().Result());
    QCOMPARE(D().HolesNote->text(), QString());
    QVERIFY(!D().HolesNote->isVisibleTo(&D()));
    QCOMPARE(D().Peaks->toPlainText(), QString());
  }

  // A scan can show the histogram of its best delay, whose trials are the
  // scan's own at that delay: the same P50 and P95 as the scan's row.
  void histogramAtTheBestDelay() {
    LoadRecordAndSequence();
    Fill(QStringLiteral("2"), QStringLiteral("300"), QStringLiteral("9"));
    QVERIFY(RunToTheEnd());
    QVERIFY(!D().View->isVisibleTo(&D()));
    QVERIFY(!D().BestDelayResult());

    D().ScanBox->setChecked(true);
    Type(D().FromEdit, QStringLiteral("5"));
    Type(D().ToEdit, QStringLiteral("40"));
    Type(D().StepEdit, QStringLiteral("5"));
    QVERIFY(RunToTheEnd());
    QVERIFY2(D().Result() && D().BestDelayResult(), qPrintable(D().Status->text()));
    QVERIFY(D().View->isVisibleTo(&D()));
    QCOMPARE(D().View->currentIndex(), 0);
    const scatter::Scan& scan = *D().Result()->scan;
    const scatter::ScanRow& row = scan.rows[scan.best];
    const scatter::ChartData& best = *D().BestDelayResult();
    QCOMPARE(best.ppv.size(), size_t{300});
    QCOMPARE(best.spread.p50, row.ppv.p50);
    QCOMPARE(best.spread.p95, row.ppv.p95);
    QVERIFY(!best.scan);
    QVERIFY(best.share);
    QCOMPARE(best.share->over, std::count_if(best.ppv.begin(), best.ppv.end(), [](double v) { return v > 9; }));
    // Delays whose P95 differ: the best is not merely the first.
    QVERIFY(std::any_of(scan.rows.begin(), scan.rows.end(), [&](const auto& r) { return r.ppv.p95 > row.ppv.p95; }));

    const QString scanWords = D().Words->toPlainText(), scanTable = D().Peaks->toPlainText();
    D().View->setCurrentIndex(1);
    const QImage histogram = D().Chart->Image();
    QVERIFY(CountPixels(histogram, QColor(120, 150, 230)) > 100);
    QVERIFY2(D().Words->toPlainText().startsWith(QStringLiteral("Best delay %1 ms: 9 holes, 300 trials")
                                                     .arg(QString::fromStdString(fixed(row.delayMs, 15, 2)))),
             qPrintable(D().Words->toPlainText()));
    QVERIFY(D().Words->toPlainText().contains(QStringLiteral("above 9.00 mm/s")));
    // The table follows the chart: its PPV row reads the row's P50 and P95.
    const QString ppvRow = D().Peaks->toPlainText().split('\n').value(1);
    QVERIFY2(ppvRow.contains(QString::fromStdString(fixed(row.ppv.p50, 15, 2))) &&
                 ppvRow.contains(QString::fromStdString(fixed(row.ppv.p95, 15, 2))),
             qPrintable(ppvRow));
    QVERIFY(D().Peaks->toPlainText() != scanTable);

    D().View->setCurrentIndex(0);
    QCOMPARE(D().Words->toPlainText(), scanWords);
    QCOMPARE(D().Peaks->toPlainText(), scanTable);
    QCOMPARE(CountPixels(D().Chart->Image(), QColor(120, 150, 230)), 0);
  }

  // "Stop" during a long run: the run ends without a result, the thread is
  // joined and the dialog runs again.
  void stopDuringALongRun() {
    LoadRecordAndSequence();
    Fill(QStringLiteral("2"), QStringLiteral("1000000"), QString());
    int stops = 0;
    connect(D().Progress, &QProgressBar::valueChanged, this, [&](int value) {
      if (value > 0 && stops++ == 0) QTest::mouseClick(D().StopButton, Qt::LeftButton);
    });
    QVERIFY(RunToTheEnd());
    QVERIFY(stops >= 1);
    QVERIFY(!D().Running());
    QVERIFY(!D().Result());
    QCOMPARE(D().Status->text(), QStringLiteral("Stopped: no result"));
    QCOMPARE(D().Progress->value(), 0);
    QVERIFY(D().RunButton->isEnabled() && !D().StopButton->isEnabled());
    QCOMPARE(D().Words->toPlainText(), QString());
    QCOMPARE(CountPixels(D().Chart->Image(), Qt::white), D().Chart->Image().width() * D().Chart->Image().height());
    QTest::mouseClick(D().PrintButton, Qt::LeftButton);
    QCOMPARE(prints, 0);
    QVERIFY(D().Status->text().startsWith(QStringLiteral("No result to print")));

    disconnect(D().Progress, nullptr, this, nullptr);
    Fill(QStringLiteral("2"), QStringLiteral("20"), QString());
    QVERIFY(RunToTheEnd());
    QVERIFY(D().Result());
    QCOMPARE(messages, std::vector<std::string>{});

    // Stopped after a result, the run leaves that result on show.
    const scatter::ChartData before = *D().Result();
    const QString words = D().Words->toPlainText();
    const QImage chart = D().Chart->Image();
    Fill(QStringLiteral("2"), QStringLiteral("1000000"), QString());
    stops = 0;
    connect(D().Progress, &QProgressBar::valueChanged, this, [&](int value) {
      if (value > 0 && stops++ == 0) QTest::mouseClick(D().StopButton, Qt::LeftButton);
    });
    QVERIFY(RunToTheEnd());
    disconnect(D().Progress, nullptr, this, nullptr);
    QVERIFY(D().Result());
    QCOMPARE(D().Result()->ppv, before.ppv);
    QCOMPARE(D().Words->toPlainText(), words);
    QCOMPARE(D().Chart->Image(), chart);
    QVERIFY2(D().Status->text().startsWith(QStringLiteral("Stopped: the result before stays")),
             qPrintable(D().Status->text()));
  }

  // Closing the dialog during a run gives it up at once: the thread is
  // joined before the dialog goes, and nothing of the run shows later; the
  // window can then be destroyed with the dialog.
  void closeDuringARun() {
    LoadRecordAndSequence();
    Fill(QStringLiteral("2"), QStringLiteral("1000000"), QString());
    bool closed = false;
    connect(D().Progress, &QProgressBar::valueChanged, this, [&](int value) {
      if (value == 0 || closed) return;
      closed = true;
      QTest::mouseClick(D().CloseButton, Qt::LeftButton);
      QVERIFY(!D().Running());
      QVERIFY(!D().isVisible());
    });
    QSignalSpy ended(&D(), &ScatterDialog::RunEnded);
    QTest::mouseClick(D().RunButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(closed, kRunWait);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!D().Running());
    QVERIFY(!D().Result());
    QCOMPARE(D().Status->text(), QStringLiteral("Stopped: no result"));
    // What the thread posted before it was joined changes nothing now.
    QTest::qWait(50);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!D().Result());
    QCOMPARE(D().Progress->value(), 0);
    W().ScatterMenu->trigger();
    QVERIFY(D().isVisible());

    // Destroyed in the middle of a run: the thread is stopped and joined.
    disconnect(D().Progress, nullptr, this, nullptr);
    QTest::mouseClick(D().RunButton, Qt::LeftButton);
    QVERIFY(D().Running());
    f.reset();
  }

  // What cannot run is said in the dialog, and nothing runs.
  void refusals_data() {
    QTest::addColumn<QString>("record");  // empty: none loaded
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("boxes");  // scatter, trials, limit, and the scan's from, to, step
    QTest::addColumn<QString>("status");
    const QString quarry = QStringLiteral("quarry_blast_1024hz.gvx");
    const QStringList good{"1", "100", "", "5", "50", "5"};
    QTest::newRow("no record") << "" << true << "." << good << "No record loaded";
    QTest::newRow("no sequence") << quarry << false << "." << good << "No firing sequence loaded";
    QTest::newRow("equipment 106")
        << "tunnel_blast_accel_4096hz.gvx" << true << "." << good
        << "tunnel_blast_accel_4096hz.gvx: the motion channels of equipment 106 hold accelerations";
    QTest::newRow("scatter not a number") << quarry << true << "." << QStringList{"abc", "100", "", "", "", ""}
                                          << "The scatter 'abc' is not a number of milliseconds, 0 or more";
    QTest::newRow("scatter empty") << quarry << true << "." << QStringList{"", "100", "", "", "", ""}
                                   << "The scatter '' is not a number";
    QTest::newRow("negative scatter") << quarry << true << "." << QStringList{"-1", "100", "", "", "", ""}
                                      << "The scatter '-1' is not";
    QTest::newRow("point under a comma") << quarry << true << "," << QStringList{"0.5", "100", "", "", "", ""}
                                         << "The scatter '0.5' is not";
    QTest::newRow("no trial") << quarry << true << "." << QStringList{"1", "0", "", "", "", ""}
                              << "The trials '0' are not a whole number from 1 to 1000000";
    QTest::newRow("trials not whole") << quarry << true << "." << QStringList{"1", "1.5", "", "", "", ""}
                                      << "The trials '1.5' are not";
    QTest::newRow("too many trials") << quarry << true << "." << QStringList{"1", "1000001", "", "", "", ""}
                                     << "The trials '1000001' are not";
    QTest::newRow("limit 0") << quarry << true << "." << QStringList{"1", "100", "0", "", "", ""}
                             << "The limit '0' is not a peak velocity above 0 mm/s";
    QTest::newRow("limit not a number") << quarry << true << "." << QStringList{"1", "100", "5x", "", "", ""}
                                        << "The limit '5x' is not";
    QTest::newRow("scan step 0") << quarry << true << "." << QStringList{"1", "100", "", "5", "50", "0"}
                                 << "The scan's step '0' is not a number of milliseconds above 0";
    QTest::newRow("scan backwards") << quarry << true << "." << QStringList{"1", "100", "", "50", "5", "5"}
                                    << "The scan's first delay is after its last";
    QTest::newRow("scan from empty") << quarry << true << "." << QStringList{"1", "100", "", "", "50", "5"}
                                     << "The scan's first delay '' is not";
    QTest::newRow("scan too long") << quarry << true << "." << QStringList{"1", "100", "", "0", "100000", "1"}
                                   << "The scan holds more than 10000 delays";
    QTest::newRow("scan too much work") << quarry << true << "." << QStringList{"1", "100000", "", "0", "100", "1"}
                                        << "100000 trials at each of 101 delays make 10100000 trials";
    QTest::newRow("holes would leave the record")
        << quarry << true << "," << QStringList{"1300", "100", "", "", "", ""}
        << "quarry_blast_1024hz.gvx: the last hole fires at 200,20 ms, and three standard deviations of scatter "
           "(3900,00 ms) later is past 3901,37 ms";
  }
  void refusals() {
    QFETCH(QString, record);
    QFETCH(bool, sequence);
    QFETCH(QString, separator);
    QFETCH(QStringList, boxes);
    QFETCH(QString, status);
    SetDecimalSeparator(separator.toLatin1().at(0));
    if (!record.isEmpty()) f->Charge(f->Exemple(record.toStdString()));
    if (sequence) {
      f->choixSequence = f->Exemple("sequence.txt");
      W().Squencedetir1->trigger();
    }
    Fill(boxes[0], boxes[1], boxes[2]);
    const bool scan = !boxes[3].isEmpty() || !boxes[4].isEmpty() || !boxes[5].isEmpty();
    D().ScanBox->setChecked(scan);
    Type(D().FromEdit, boxes[3]);
    Type(D().ToEdit, boxes[4]);
    Type(D().StepEdit, boxes[5]);
    QSignalSpy ended(&D(), &ScatterDialog::RunEnded);
    QTest::mouseClick(D().RunButton, Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!D().Running());
    QVERIFY(!D().Result());
    QVERIFY2(D().Status->text().startsWith(status), qPrintable(D().Status->text()));
    QVERIFY(D().RunButton->isEnabled());
    QCOMPARE(messages, std::vector<std::string>{});
  }

  // A record whose single hole is a finite velocity but whose holes' sum is
  // not: refused before anything runs, as gvx simulate refuses it.
  void refusesASumBeyondNumbers() {
    std::string text = gvxtest::FileText(f->Exemple("single_charge_1024hz.gvx"));
    size_t line7 = 0;
    for (int k = 0; k < 6; ++k) line7 = text.find('\n', line7) + 1;
    text.replace(line7, text.find('\r', line7) - line7, "2e305");
    f->Charge(f->Ecrit("huge.gvx", text));
    QVERIFY(Etat.SignalCharge);
    f->choixSequence = f->Exemple("sequence.txt");
    W().Squencedetir1->trigger();
    Fill(QStringLiteral("1"), QStringLiteral("100"), QString());
    QVERIFY(RunToTheEnd());
    QVERIFY(!D().Running());
    QVERIFY(!D().Result());
    QCOMPARE(D().Status->text(),
             QStringLiteral("huge.gvx: the record's velocity factor is 2e+305 (sensitivity \"2e305\" on line 7): the "
                            "sum of 9 holes' velocities is not a finite number"));
    QCOMPARE(messages, std::vector<std::string>{});
  }

  // "Print": the print dialog, then one A4 page with the words and the chart.
  void printsOnePage() {
    LoadRecordAndSequence();
    Fill(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("4"));
    QVERIFY(RunToTheEnd());
    QVERIFY(D().Result());
    QTest::mouseClick(D().PrintButton, Qt::LeftButton);
    QCOMPARE(prints, 1);
    QCOMPARE(messages, std::vector<std::string>{});
    QFile page(f->dossier.filePath(QStringLiteral("scatter.pdf")));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), page.fileName(), QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) QSKIP("pdftotext is not there");
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QStringLiteral("Delay scatter")) &&
                 words.contains(QStringLiteral("quarry_blast_1024hz.gvx with sequence.txt")) &&
                 words.contains(QStringLiteral("9 holes, 100 trials, scatter 1.00 ms, seed 1")) &&
                 words.contains(QString::fromStdString(scatter::ResultsInWords(*D().Result())[1])) &&
                 words.contains(QStringLiteral("above 4.00 mm/s")) && words.contains(QStringLiteral("PPV (mm/s)")),
             qPrintable(words));
  }
};

}  // namespace gvx::apptest

QObject* NewScatterTest() { return new gvx::apptest::ScatterTest; }

#include "test_scatter.moc"
