// "Blast report…" under the offscreen platform: refused without a record,
// the dialog's boxes and rules, the report printed through the print
// dialog, the details remembered between runs.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QComboBox>
#include <QTimer>
#include <QtTest>

#include "WindowFixture.h"
#include "app/BlastReportDialog.h"

namespace gvx::apptest {

namespace {

// Polls the event loop every 10 ms until the active modal widget is a T, then stops and deletes
// the timer before answering. Each test calls it before triggering the menu command, because the
// dialog's modal loop blocks that call and only a queued timer can act on the dialog from inside
// it.
template <typename T, typename F>
void AnswerModal(F answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      answer(d);
    }
  });
  timer->start(10);
}

// Rules are found by the id stored under Qt::UserRole, not by their shown text; an unknown id
// changes nothing.
void Check(BlastReportDialog* d, const QString& rule, bool on) {
  for (int i = 0; i < d->RulesList->count(); ++i)
    if (d->RulesList->item(i)->data(Qt::UserRole).toString() == rule)
      d->RulesList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Gives only standard output, after waiting at most 30 s. A missing tool or timeout gives whatever
// was read, so the checks that follow fail and print that text.
QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class BlastReportTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestedWindow> f;
  TFAnalyseGeovex& W() { return *f->w; }

 private slots:
  void init() {
    // Removes the remembered report details before the window is built, since a new window's
    // dialog shows what earlier runs saved.
    QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app")).remove(QStringLiteral("blastReport"));
    f = std::make_unique<TestedWindow>();
  }
  void cleanup() { f.reset(); }

  void refusedWithoutARecord() {
    bool asked = false;
    // Records whether the choice was asked: without a record the refusal must come before any
    // dialog.
    W().Interactions().ChooseBlastReport = [&] {
      asked = true;
      return std::optional<BlastReportChoice>();
    };
    W().BlastReportMenu->trigger();
    QVERIFY(!asked);
    QCOMPARE(f->messages, std::vector<std::string>{kNoRecordForReport});
    QCOMPARE(f->impressions, 0);
  }

  void printedThroughThePrintDialogAndRemembered() {
    f->Charge(f->Exemple());
    bool okWithoutRule = true, okWithoutDistance = true, okWithBadCharge = true;
    QString problem;
    // The order matters: Ok is read with no rule checked, then with rules checked but no distance,
    // then with charge "-4" and distance "220". keyClicks appends, so the charge box is cleared
    // before "45" replaces "-4", while "220" stays in the distance box.
    AnswerModal<BlastReportDialog>([&](BlastReportDialog* d) {
      okWithoutRule = d->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      Check(d, QStringLiteral("din4150-3-line2"), true);
      Check(d, QStringLiteral("30cfr816.67-distance"), true);
      okWithoutDistance = d->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      problem = d->Problem->text();
      QTest::keyClicks(d->ChargeEdit, "-4");
      QTest::keyClicks(d->DistanceEdit, "220");
      okWithBadCharge = d->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      d->ChargeEdit->clear();
      QTest::keyClicks(d->ChargeEdit, "45");
      QTest::keyClicks(d->LocationEdit, "North wall");
      QTest::keyClicks(d->MeasuredByEdit, "J. Smith");
      d->PaperBox->setCurrentIndex(d->PaperBox->findData(QStringLiteral("letter")));
      d->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    // Returns only after the dialog is answered and the report printed, so the flags set inside
    // the answer are read here.
    W().BlastReportMenu->trigger();
    QVERIFY(!okWithoutRule);
    QVERIFY(!okWithoutDistance);
    QCOMPARE(problem, QStringLiteral("A rule checked needs the distance."));
    QVERIFY(!okWithBadCharge);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(f->impressions, 1);
    // The fixture's print hook sends the printer to this PDF in the test's own folder.
    const QString pdf = f->dossier.filePath(QStringLiteral("printed.pdf"));
    QVERIFY(QFile::exists(pdf));
    // Two pages on Letter: the first, and the chart's.
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo prints "Pages:" and spaces before the count, and 612 x 792 pts is Letter, the paper
    // chosen in the dialog.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("612 x 792 pts")), qPrintable(info));
    const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* s : {"Blast vibration report", "North wall", "J. Smith", "220.0 m", "45.00 kg",
                          "quarry_blast_1024hz.gvx", "din4150-3-line2", "30cfr816.67-distance", "page 2 of 2"})
      QVERIFY2(text.contains(QString::fromUtf8(s)), s);

    // Remembered between runs: a new window's dialog shows them again.
    f = std::make_unique<TestedWindow>();
    // The new window is built before the old one is destroyed, so the details must already be in
    // the settings when the report is printed, not only when the window closes.
    BlastReportDialog& d = *W().BlastReportForm;
    QCOMPARE(d.LocationEdit->text(), QStringLiteral("North wall"));
    QCOMPARE(d.DistanceEdit->text(), QStringLiteral("220"));
    QCOMPARE(d.PaperBox->currentData().toString(), QStringLiteral("letter"));
    // Choice reads the boxes back: the rules come in list order, and the instrument, never typed,
    // stays empty.
    const auto choice = d.Choice();
    QVERIFY(choice.has_value());
    QCOMPARE(choice->rules, (std::vector<std::string>{"din4150-3-line2", "30cfr816.67-distance"}));
    QCOMPARE(choice->details.measuredBy, std::string("J. Smith"));
    QVERIFY(choice->details.instrument.empty());
  }

  void cancelledPrintsNothing() {
    f->Charge(f->Exemple());
    // The fixture's print dialog is now declined: it still counts as shown once, and no PDF is
    // written.
    f->confirmeImpression = false;
    AnswerModal<BlastReportDialog>([&](BlastReportDialog* d) {
      Check(d, QStringLiteral("din4150-3-line2"), true);
      d->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    W().BlastReportMenu->trigger();
    QCOMPARE(f->impressions, 1);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QVERIFY(!QFile::exists(f->dossier.filePath(QStringLiteral("printed.pdf"))));
  }
};

}  // namespace gvx::apptest

QObject* NewBlastReportTest() { return new gvx::apptest::BlastReportTest; }

#include "test_blast_report.moc"
