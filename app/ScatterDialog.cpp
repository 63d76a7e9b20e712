/*
 * Binds the delay-scatter dialog's boxes to the scatter library and runs the trials off the
 * window's thread. "Run" reads the loaded sequence, the signature and the typed boxes into a
 * scatter::Request on the window's thread, then moves it into one worker thread. That thread
 * reports progress and finally hands a Results bundle back through queued calls. Finished, back on
 * the window's thread, joins the worker and then does one of three things: it keeps the new charts
 * and percentile tables, keeps the result before when the run was stopped, or forgets everything
 * when the run failed. The counter run_ ties each queued call to the run that posted it, so a run
 * given up by closing is never shown. ShowResult, DrawChart and PrintClick all work from whichever
 * chart Shown picks.
 */
#include "app/ScatterDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "app/Application.h"
#include "app/ZoneDessin.h"
#include "common/Errors.h"
#include "print/PaintDeviceJob.h"
#include "records/AnalysisState.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterPage.h"
#include "scatter/ScatterReport.h"
#include "scatter/ScatterRun.h"

namespace gvx {

namespace {

// Room for the chart's labels: the axis titles above and below, the ticks left.
constexpr int kChartLeft = 70, kChartTop = 40, kChartRight = 30, kChartBottom = 65;
// Steps of the progress bar over a whole run.
constexpr int kSteps = 1000;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Keeps only the last path component: "/data/a.wav" gives "a.wav", and a path ending in a
// separator gives an empty name.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// What a run's thread hands back: the chart's data, nothing when stopped.
struct ScatterDialog::Results {
  // chart is set only when the run completed, and Finished tests chart alone to tell a completed
  // run from a stopped one; best may stay empty even then.
  std::optional<scatter::ChartData> chart, best;
  // The percentile tables of the whole run and of the best delay, and the outcome's notes joined
  // one per line.
  std::string table, bestTable, holesNote;
  // Non-empty means the run failed; Finished checks it before looking at the charts.
  std::string failure;
};

ScatterDialog::ScatterDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScatterDialog"));
  setWindowTitle(QStringLiteral("Delay scatter"));

  ScatterEdit = new QLineEdit(QStringLiteral("1"), this);
  ScatterEdit->setObjectName(QStringLiteral("ScatterEdit"));
  TrialsEdit = new QLineEdit(QStringLiteral("1000"), this);
  TrialsEdit->setObjectName(QStringLiteral("TrialsEdit"));
  LimitEdit = new QLineEdit(this);
  LimitEdit->setObjectName(QStringLiteral("LimitEdit"));
  LimitEdit->setPlaceholderText(QStringLiteral("optional"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Scatter ms"), ScatterEdit);
  form->addRow(QStringLiteral("Trials"), TrialsEdit);
  form->addRow(QStringLiteral("Limit mm/s"), LimitEdit);

  ScanBox = new QGroupBox(QStringLiteral("Delay scan (ms)"), this);
  ScanBox->setObjectName(QStringLiteral("ScanBox"));
  // Unchecked, Qt disables the three boxes inside the group; RunClick passes the check state on to
  // ReadInput.
  ScanBox->setCheckable(true);
  ScanBox->setChecked(false);
  FromEdit = new QLineEdit(QStringLiteral("5"), ScanBox);
  ToEdit = new QLineEdit(QStringLiteral("50"), ScanBox);
  StepEdit = new QLineEdit(QStringLiteral("5"), ScanBox);
  auto* scan = new QFormLayout(ScanBox);
  scan->addRow(QStringLiteral("From"), FromEdit);
  scan->addRow(QStringLiteral("To"), ToEdit);
  scan->addRow(QStringLiteral("Step"), StepEdit);

  RunButton = new QPushButton(QStringLiteral("Run"), this);
  RunButton->setDefault(true);
  StopButton = new QPushButton(QStringLiteral("Stop"), this);
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  auto* buttons = new QGridLayout;
  buttons->addWidget(RunButton, 0, 0);
  buttons->addWidget(StopButton, 0, 1);
  buttons->addWidget(PrintButton, 1, 0);
  buttons->addWidget(CloseButton, 1, 1);

  Progress = new QProgressBar(this);
  // The bar counts in thousandths of the run, whatever the number of trials; the worker maps
  // done/total onto 0..kSteps.
  Progress->setRange(0, kSteps);
  Progress->setValue(0);
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("Status"));
  Status->setWordWrap(true);
  Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Chart = new ZoneDessin(this);
  Chart->setObjectName(QStringLiteral("Chart"));
  Chart->setMinimumSize(560, 340);
  // eventFilter redraws the chart on each resize of this widget.
  Chart->installEventFilter(this);
  Words = new QPlainTextEdit(this);
  Words->setReadOnly(true);
  // Room for the title, the percentiles, the limit and the scan.
  Words->setFixedHeight(Words->fontMetrics().lineSpacing() * 5 + 12);
  Peaks = new QPlainTextEdit(this);
  Peaks->setObjectName(QStringLiteral("Peaks"));
  Peaks->setReadOnly(true);
  Peaks->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A fixed pitch keeps the table's columns under one another.
  Peaks->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Six lines of the fixed-pitch percentile table, plus a margin.
  Peaks->setFixedHeight(Peaks->fontMetrics().lineSpacing() * 6 + 12);
  HolesNote = new QLabel(this);
  HolesNote->setObjectName(QStringLiteral("HolesNote"));
  HolesNote->setWordWrap(true);
  HolesNote->setVisible(false);
  View = new QComboBox(this);
  View->setObjectName(QStringLiteral("View"));
  // Index 1 is the best-delay histogram: BestShown tests exactly that index.
  View->addItems({QStringLiteral("Delay scan"), QStringLiteral("Histogram at the best delay")});
  // ShowResult shows it only for a scan result that has its best-delay chart.
  View->setVisible(false);

  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(ScanBox);
  left->addLayout(buttons);
  left->addWidget(Progress);
  left->addWidget(Status, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(View, 0, Qt::AlignLeft);
  right->addWidget(Chart, 1);
  right->addWidget(Words);
  right->addWidget(Peaks);
  right->addWidget(HolesNote);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left);
  all->addLayout(right, 1);

  connect(RunButton, &QPushButton::clicked, this, &ScatterDialog::RunClick);
  connect(StopButton, &QPushButton::clicked, this, &ScatterDialog::StopClick);
  connect(PrintButton, &QPushButton::clicked, this, &ScatterDialog::PrintClick);
  connect(CloseButton, &QPushButton::clicked, this, &ScatterDialog::reject);
  // Changing the view only redraws from the kept result; no run starts.
  connect(View, &QComboBox::currentIndexChanged, this, &ScatterDialog::ShowResult);

  // This and Print can be replaced through Interactions(), so a test need not answer modal boxes.
  dialogs_.Message = [this](const std::string& text) {
    QMessageBox::information(this, QString::fromLatin1(kTitreApplication), Text(text));
  };
  dialogs_.Print = QtPrintDialog;

  // Run and Print on, Stop off, before any thread exists.
  SetRunning(false);
  resize(1000, 720);
  Status->setText(QStringLiteral("Type the scatter and the trials, then Run"));
}

// The stop flag is polled by the worker's progress callback; joining here keeps the thread from
// outliving the widgets it posts to.
ScatterDialog::~ScatterDialog() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

// Run and Print are off and Stop on while a thread exists, and the inputs are locked with them.
void ScatterDialog::SetRunning(bool running) {
  RunButton->setEnabled(!running);
  StopButton->setEnabled(running);
  PrintButton->setEnabled(!running);
  for (QWidget* w : std::initializer_list<QWidget*>{ScatterEdit, TrialsEdit, LimitEdit, ScanBox})
    w->setEnabled(!running);
}

void ScatterDialog::Refuse(const std::string& words) {
  // A request refused shows no result: the one before would read as its answer.
  Forget();
  Status->setText(Text(words));
  // Emitted for a refusal too, so a listener sees one end for each Run click that gets past the
  // Running check.
  emit RunEnded();
}

// The record and the sequence are copied here, on the window's thread: the
// run's thread reads nothing that a command of the analysis window writes.
void ScatterDialog::RunClick() {
  // A second thread must not be assigned to worker_ while it is joinable: std::thread assignment
  // would terminate the program.
  if (Running()) return;
  // The result before stays on show until this run gives one: a run stopped keeps it.
  Progress->setValue(0);
  if (!Etat.SignalCharge) return Refuse("No record loaded: open one with \"Sismic Signal\" first");
  if (!Etat.SequenceChargee)
    return Refuse("No firing sequence loaded: choose one with \"Séquence de tir\" first");
  const std::string record = FileName(Etat.CheminEnregistrement);
  try {
    scatter::Request request;
    // Each reader fills its part of request; only the first problem is shown, prefixed with the
    // file it came from.
    if (const Problems p = scatter::ReadLoadedSequence(request); !p.empty())
      return Refuse(FileName(Etat.FichierSequence) + ": " + p.front().text);
    if (const Problems p = scatter::ReadLoadedSignature(request); !p.empty())
      return Refuse(record + ": " + p.front().text);
    if (const Problems p = scatter::ReadInput(
            {ScatterEdit->text().toStdString(), TrialsEdit->text().toStdString(), LimitEdit->text().toStdString(),
             ScanBox->isChecked(), FromEdit->text().toStdString(), ToEdit->text().toStdString(),
             StepEdit->text().toStdString()},
            request);
        !p.empty())
      return Refuse(p.front().text);
    // At least one worker, whatever count Qt reports.
    request.settings.workers = std::max(1, QThread::idealThreadCount());
    // A scan runs its trials once more at its best delay, for that delay's histogram.
    request.bestDelayTrials = true;
    // Checked only after workers and bestDelayTrials are set, so the check sees the whole request.
    if (const Problems p = scatter::Check(request); !p.empty()) return Refuse(record + ": " + p.front().text);

    // Kept apart from heading_ until the run succeeds, so a stopped run leaves the heading of the
    // result still shown.
    runHeading_ = record + " with " + FileName(Etat.FichierSequence);
    const int64_t trials = request.settings.trials;
    // Cleared before the thread starts: a Stop left from an earlier run would otherwise end this
    // one at its first progress call.
    stop_ = false;
    // Each queued progress and Finished call compares its captured number with run_ and drops
    // itself once a close or a failed start has moved run_ on.
    const int run = ++run_;
    SetRunning(true);
    // The trials as typed: a scan runs as many again at each of its delays.
    if (request.delays)
      Status->setText(QStringLiteral("Running %1 trials, then %1 at each of %2 delays and %1 at the best...")
                          .arg(trials)
                          .arg(request.delays->size()));
    else
      Status->setText(QStringLiteral("Running %1 trials...").arg(trials));

    // request is moved into the thread, which owns it from here on; nothing after this line in
    // RunClick reads it.
    worker_ = std::thread([this, request = std::move(request), record, run] {
      // Shared so the queued call to Finished keeps the results alive after this thread has
      // returned.
      auto results = std::make_shared<Results>();
      // Last step sent to the bar; only the progress callback, called on this thread, reads or
      // writes it.
      int shown = 0;
      // Called on this thread: the bar is moved on the window's thread, and
      // only when it would show a change.
      const auto progress = [&](int64_t done, int64_t total) {
        // Example: 2500 done of 10000 gives 2500*1000/10000 = 250; a total of zero divides by 1
        // instead, and int64 keeps done*1000 from overflowing.
        const int step = static_cast<int>(done * kSteps / std::max<int64_t>(total, 1));
        if (step != shown) {
          shown = step;
          QMetaObject::invokeMethod(
              this, [this, step, run] { if (run == run_) Progress->setValue(step); }, Qt::QueuedConnection);
        }
        // Returning false asks Run to stop; StopClick, reject and the destructor set stop_.
        return !stop_.load();
      };
      try {
        scatter::Outcome outcome = scatter::Run(request, progress);
        // Only a complete outcome fills the tables and charts; a stopped one leaves them all
        // empty, which Finished reads as "stopped".
        if (outcome.Complete()) {
          results->table = scatter::PercentileTable(outcome.distribution);
          if (outcome.best) results->bestTable = scatter::PercentileTable(*outcome.best);
          // One note per line, with no newline before the first.
          for (const Problem& note : outcome.problems)
            results->holesNote += (results->holesNote.empty() ? "" : "\n") + note.text;
          results->best = scatter::BestDelayChart(request, outcome);
          results->chart = scatter::RunChart(request, outcome);
        } else if (!outcome.stopped) {
          results->failure = record + ": " + outcome.problems.front().text;
        }
      } catch (const std::bad_alloc&) {
        results->failure =
            "Not enough memory for " + std::to_string(scatter::RunTrialCount(request)) + " trials: run fewer";
      } catch (const std::exception& e) {
        results->failure = e.what();
      }
      // Queued as the thread's last act, so Finished arrives after every progress update this
      // thread posted.
      QMetaObject::invokeMethod(this, [this, results, run] { Finished(run, results); }, Qt::QueuedConnection);
    });
  } catch (const std::exception& e) {
    // No thread (or no memory for the copy) to be had: nothing runs, and the dialog can try again.
    ++run_;
    // SetRunning(true) has already run, so the buttons and inputs are restored before the refusal
    // is shown.
    SetRunning(false);
    Refuse(std::string("The run cannot start: ") + e.what());
  }
}

// Runs on the window's thread from the worker's queued call; it goes on only when its run is still
// current and its thread is not yet joined.
void ScatterDialog::Finished(int run, const std::shared_ptr<Results>& results) {
  // A run given up by closing the dialog was joined there already.
  if (run != run_ || !worker_.joinable()) return;
  // The worker queued this call as its last step, so the join only waits for the thread to return;
  // Running() turns false after it.
  worker_.join();
  SetRunning(false);
  // A failure drops the result before, since that result would otherwise read as this run's
  // answer.
  if (!results->failure.empty()) {
    Progress->setValue(0);
    Forget();
    Status->setText(Text(results->failure));
  } else if (!results->chart) {
    Progress->setValue(0);
    Status->setText(result_ ? Text("Stopped: the result before stays (" + heading_ + ")")
                            : QStringLiteral("Stopped: no result"));
  } else {
    // best_ is replaced even when the new run has none, so an old best-delay chart never pairs
    // with a new result.
    result_ = std::move(results->chart);
    best_ = std::move(results->best);
    table_ = std::move(results->table);
    bestTable_ = std::move(results->bestTable);
    // Only now does the run's heading become the one shown and printed.
    heading_ = runHeading_;
    Progress->setValue(kSteps);
    HolesNote->setText(Text(results->holesNote));
    HolesNote->setVisible(!results->holesNote.empty());
    Status->setText(Text("Done: " + heading_));
    ShowResult();
  }
  // Emitted for each outcome that gets past the check at the top.
  emit RunEnded();
}

// Drops both charts and both tables together, so Shown never pairs a best_ with another result_,
// then redraws empty.
void ScatterDialog::Forget() {
  result_.reset();
  best_.reset();
  table_.clear();
  bestTable_.clear();
  HolesNote->clear();
  HolesNote->setVisible(false);
  ShowResult();
}

// Index 1 counts only while a best-delay chart exists; otherwise the main result is shown,
// whatever the combo says.
bool ScatterDialog::BestShown() const { return best_ && View->currentIndex() == 1; }

void ScatterDialog::ShowResult() {
  // The chooser appears only when the result's scan is set and a best-delay chart exists.
  View->setVisible(result_ && result_->scan && best_);
  const std::optional<scatter::ChartData>& shown = Shown();
  std::string words;
  if (shown)
    for (const std::string& line : scatter::ResultsInWords(*shown)) words += line + "\n";
  if (!words.empty()) words.pop_back();
  Words->setPlainText(Text(words));
  // The percentile table follows the chart shown.
  std::string table = BestShown() ? bestTable_ : table_;
  if (!table.empty()) table.pop_back();
  Peaks->setPlainText(Text(table));
  DrawChart();
}

// Only raises the flag: the worker sees it at its next progress call, and the run ends through
// Finished, keeping the result before.
void ScatterDialog::StopClick() { stop_ = true; }

// Closing gives up a run: its thread is stopped and joined before the dialog goes.
void ScatterDialog::reject() {
  if (Running()) {
    stop_ = true;
    // Waits for the worker to return after its next progress poll.
    worker_.join();
    // The worker's Finished call may already be queued; the new run_ (and the joined thread) make
    // it return at once.
    ++run_;
    SetRunning(false);
    Progress->setValue(0);
    Status->setText(QStringLiteral("Stopped: no result"));
    emit RunEnded();
  }
  QDialog::reject();
}

// Draws whichever chart Shown picks into the area left inside the label margins.
void ScatterDialog::DrawChart() {
  const std::optional<scatter::ChartData>& data = Shown();
  Chart->Dessine([&](Canvas& c) {
    if (!data) return;  // nothing to draw: the status says why
    // Example: a 560 by 340 canvas gives a box from (70,40) to (530,275); a canvas smaller than
    // the margins still gets a box at least one pixel wide and high.
    const ChartBox area{kChartLeft, kChartTop, std::max(kChartLeft + 1, c.Width() - kChartRight),
                                  std::max(kChartTop + 1, c.Height() - kChartBottom)};
    scatter::DrawScatterChart(c, *data, area);
  });
}

bool ScatterDialog::eventFilter(QObject* object, QEvent* event) {
  // Only the chart's resizes are handled here; every event still goes on to QDialog.
  if (object == Chart && event->type() == QEvent::Resize) DrawChart();
  return QDialog::eventFilter(object, event);
}

// Prints the chart shown (the best-delay histogram when that view is chosen) under the heading of
// the kept result.
void ScatterDialog::PrintClick() {
  if (Running()) return;
  const std::optional<scatter::ChartData>& shown = Shown();
  if (!shown) {
    Status->setText(QStringLiteral("No result to print: run the trials first"));
    return;
  }
  try {
    QPrinter& printer = CurrentPrinter();
    // Falls back to the Qt print dialog when Print has been cleared.
    const bool ok = dialogs_.Print ? dialogs_.Print(printer, this) : QtPrintDialog(printer, this);
    if (!ok) return;
    PaintDeviceJob job(printer);
    scatter::PrintScatterPage(job, *shown, heading_);
    // A printer left in an error state is reported through Message, like any other exception.
    if (printer.printerState() == QPrinter::Error) throw Error("The printer refused the job");
  } catch (const std::exception& e) {
    if (dialogs_.Message) dialogs_.Message(e.what());
  }
}

}  // namespace gvx
