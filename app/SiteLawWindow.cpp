/*
 * Shows the events of a blasts table, the site law fitted to them and a chart of both, and designs
 * the charge per delay from a typed target peak and distances. OpenTable reads the table through
 * sitelaw::StudyTable on a worker thread while this thread turns its event loop. Progress is
 * handed over one record at a time through the shared Reading and its condition variable, and
 * study_ takes the study only once the reading has ended. ShowStudy fills the events' model and
 * the law's words from study_. UpdateDesign recomputes the design rows and redraws the chart each
 * time either box changes, and ChartData is the bundle that the words, the chart and the printed
 * page are drawn from.
 */
#include "app/SiteLawWindow.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>

#include "app/Application.h"
#include "app/ZoneDessin.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "print/PaintDeviceJob.h"
#include "records/AnalysisState.h"
#include "sitelaw/DesignInput.h"
#include "sitelaw/SiteLawChart.h"
#include "sitelaw/SiteLawPage.h"

namespace gvx {

namespace {

// The confidence of the bound: StudyTable fits with it, and the design table's header shows it in
// percent.
constexpr double kConfidence = 0.95;
// Room for the chart's labels: the peak's title above, the decades left and
// the scaled distance's title below its plot area.
constexpr int kChartLeft = 64, kChartTop = 30, kChartRight = 16, kChartBottom = 48;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Read-only, whole-row single selection, no row numbers, and rows just taller than the font;
// NewTable gives a QTableWidget the same look.
void LookOf(QTableView* t) {
  t->verticalHeader()->hide();
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Columns are sized to their contents, and the last one is stretched to the table's edge.
QTableWidget* NewTable(const QStringList& titles, QWidget* parent) {
  auto* t = new QTableWidget(0, static_cast<int>(titles.size()), parent);
  t->setHorizontalHeaderLabels(titles);
  t->verticalHeader()->hide();
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

// Numbers line up on the right; the first column holds a name when `named`.
void SetRow(QTableWidget* t, int row, const auto& cells, bool named) {
  for (size_t c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(Text(cells[c]));
    // With named false, as UpdateDesign passes, every cell aligns right; with it true, cell 0
    // keeps the default alignment.
    if (c > 0 || !named) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, static_cast<int>(c), item);
  }
}

// The events' rows, handed over whole: a table of thousands of events is
// shown at once, without an item per cell or a column sized per row.
class EventsModel : public QAbstractTableModel {
 public:
  EventsModel(QStringList titles, QObject* parent) : QAbstractTableModel(parent), titles_(std::move(titles)) {}
  // Replaces all rows between beginResetModel and endResetModel, so views drop any index into the
  // old rows.
  void Reset(std::vector<sitelaw::EventCells> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat table: no valid index has child rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // An index outside the rows or columns gives no data instead of reading past rows_.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const std::string& cell = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) return Text(cell);
    // The record's name on the left, the numbers lined up on the right.
    if (role == Qt::TextAlignmentRole)
      return index.column() == 0 ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    // The record's name also gets a tooltip, because the column elides it in the middle.
    if (role == Qt::ToolTipRole && index.column() == 0) return Text(cell);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Sections past the titles fall back to the base class's header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size())
      return titles_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  QStringList titles_;
  std::vector<sitelaw::EventCells> rows_;
};

}  // namespace

// What a reading's thread and the window share: the progress handed over one
// record at a time (the thread waits until the window has taken it, so that
// "Stop" answered there ends the reading before the next record), and the result.
struct SiteLawWindow::Reading {
  std::mutex mutex;
  std::condition_variable answered;
  // posted counts the progress calls the thread has made, and taken is the last one the window has
  // handled; the thread waits while taken is behind its own number.
  int posted = 0, taken = 0;
  bool abandoned = false;  // the window goes: nobody takes the progress any more
  // Set by the thread under the mutex as its last step; OpenTable's loop ends on it.
  bool finished = false;
  // Written once by the thread, and read by the window only after finished is set and the thread
  // is joined.
  sitelaw::TableStudy study;
  std::string failure;
};

// Builds the events' table, the chart and the design box, wires the buttons and boxes, then shows
// the empty state.
SiteLawWindow::SiteLawWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("SiteLawWindow"));
  setWindowTitle(QStringLiteral("Site law"));

  OpenButton = new QPushButton(QStringLiteral("Open table..."), this);
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  TableLabel = new QLabel(QStringLiteral("No table: open one to fit the site law"), this);
  TableLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Units under the titles: the seven columns then fit beside the chart.
  Events = new QTableView(this);
  // The model is parented to the view, which deletes it; ShowStudy reaches it again through a
  // static_cast.
  Events->setModel(new EventsModel({QStringLiteral("Record"), QStringLiteral("Distance\nm"),
                                    QStringLiteral("Charge\nkg"), QStringLiteral("SD\nm/kg^1/2"),
                                    QStringLiteral("PPV\nmm/s"), QStringLiteral("Predicted\nmm/s"),
                                    QStringLiteral("Bound\nmm/s")},
                                   Events));
  LookOf(Events);
  Events->setObjectName(QStringLiteral("Events"));
  Events->setWordWrap(false);
  Events->setTextElideMode(Qt::ElideMiddle);
  // Sized once per table (over its first rows), never per row shown.
  Events->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Up to 200 rows are sampled each time a column is sized to its contents.
  Events->horizontalHeader()->setResizeContentsPrecision(200);
  Events->horizontalHeader()->setStretchLastSection(false);
  Events->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  Events->setToolTip(QStringLiteral("Double click an event to open its record in the analysis window"));

  Chart = new ZoneDessin(this);
  Chart->setObjectName(QStringLiteral("Chart"));
  Chart->setMinimumSize(380, 300);
  Chart->installEventFilter(this);

  LawText = new QPlainTextEdit(this);
  LawText->setReadOnly(true);
  LawText->setFixedHeight(LawText->fontMetrics().lineSpacing() * 5 + 12);

  DesignBox = new QGroupBox(QStringLiteral("Charge per delay"), this);
  TargetEdit = new QLineEdit(DesignBox);
  TargetEdit->setObjectName(QStringLiteral("TargetEdit"));
  DistancesEdit = new QLineEdit(DesignBox);
  DistancesEdit->setObjectName(QStringLiteral("DistancesEdit"));
  DistancesEdit->setPlaceholderText(QStringLiteral("e.g. 150 300 450"));
  DesignStatus = new QLabel(DesignBox);
  DesignStatus->setWordWrap(true);
  // UpdateDesign replaces column 2's title with one that shows the bound's confidence.
  DesignTable = NewTable({QStringLiteral("Distance m"), QStringLiteral("On the line kg"),
                          QStringLiteral("On the bound kg"), QString()},
                         DesignBox);
  auto* form = new QGridLayout(DesignBox);
  form->addWidget(new QLabel(QStringLiteral("Target PPV mm/s"), DesignBox), 0, 0);
  form->addWidget(TargetEdit, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("Distances m"), DesignBox), 1, 0);
  form->addWidget(DistancesEdit, 1, 1);
  form->addWidget(DesignStatus, 2, 0, 1, 2);
  form->addWidget(DesignTable, 3, 0, 1, 2);
  form->setColumnStretch(1, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(OpenButton);
  top->addWidget(TableLabel, 1);
  top->addWidget(PrintButton);
  auto* left = new QVBoxLayout;
  left->addWidget(Events, 3);
  left->addWidget(DesignBox, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(Chart, 1);
  right->addWidget(LawText);
  auto* columns = new QHBoxLayout;
  // The events' seven columns want more room than the chart.
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(columns, 1);

  connect(OpenButton, &QPushButton::clicked, this, &SiteLawWindow::OpenClick);
  connect(PrintButton, &QPushButton::clicked, this, &SiteLawWindow::PrintClick);
  // Each keystroke in either box recomputes the design and redraws the chart.
  connect(TargetEdit, &QLineEdit::textChanged, this, [this] { UpdateDesign(); });
  connect(DistancesEdit, &QLineEdit::textChanged, this, [this] { UpdateDesign(); });
  // The view's row indexes study_.events.events directly, since ShowStudy builds one model row per
  // event in that order.
  connect(Events, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { EventDoubleClicked(i.row()); });

  dialogs_.Message = [this](const std::string& text) {
    QMessageBox::information(this, QString::fromLatin1(kTitreApplication), Text(text));
  };
  dialogs_.ChooseTable = [this]() -> std::optional<std::string> {
    // Opens where the last table was, else beside the loaded record: tables
    // are usually kept with their records.
    const std::string& near = tablePath_.empty() ? Etat.CheminEnregistrement : tablePath_;
    const QString folder = near.empty() ? QString() : Text(std::filesystem::path(near).parent_path().string());
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Blasts table"), folder,
                                                   QStringLiteral("Blasts tables (*.csv *.CSV);;All files (*)"));
    if (f.isEmpty()) return std::nullopt;
    // Turned back into bytes with QFile::encodeName, the inverse of the decodeName used when the
    // path is saved.
    return QFile::encodeName(f).toStdString();
  };
  dialogs_.Print = QtPrintDialog;

  resize(1060, 660);
  // With no table yet, the label keeps its hint, the events and the words are empty, and the
  // design status asks for input.
  ShowStudy();
}

// abandoned is set under the mutex so that a worker waiting in told cannot miss it; after the
// wake-up the worker ends and is joined.
SiteLawWindow::~SiteLawWindow() {
  stop_ = true;
  if (current_) {
    const std::lock_guard lock(current_->mutex);
    current_->abandoned = true;
  }
  if (current_) current_->answered.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Does nothing when Message has been cleared.
void SiteLawWindow::Tell(const std::string& text) {
  if (dialogs_.Message) dialogs_.Message(text);
}

void SiteLawWindow::OpenClick() {
  // No second reading while one is under way.
  if (reading_) return;
  const std::optional<std::string> path = dialogs_.ChooseTable ? dialogs_.ChooseTable() : std::nullopt;
  if (path) OpenTable(*path);
}

// The records are read through the analysis reader on a thread of its own,
// the analysis window's record set aside meanwhile. This thread turns its
// event loop until the reading ends, without the user's input at first and
// then behind the modal progress box: no command of the analysis window can
// run on the state the reader writes.
void SiteLawWindow::OpenTable(const std::string& path) {
  if (reading_) return;
  // Set before anything can turn the event loop, so OpenClick and PrintClick refuse during the
  // reading.
  reading_ = true;
  stop_ = false;
  // Shared by the window, the thread and each queued progress call; whichever holds it last frees
  // it.
  auto reading = std::make_shared<Reading>();
  current_ = reading;
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  // shown stays -1 until the first progress arrives; total is the record count that progress
  // reports.
  int shown = -1, total = 0;
  const auto showProgress = [&] {
    // Example: once ProgressDelayMs has passed and 3 of 40 records are done, the box opens; a
    // reading that ends before the delay never shows it.
    if (!progress && shown < total && clock.elapsed() >= ProgressDelayMs) {
      progress = std::make_unique<QProgressDialog>(QStringLiteral("Reading the records of the table"),
                                                   QStringLiteral("Stop"), 0, total, this);
      progress->setWindowTitle(QStringLiteral("Site law"));
      progress->setWindowModality(Qt::ApplicationModal);
      progress->setMinimumDuration(0);
      // Neither auto-close nor auto-reset, so the box holds its last value until progress.reset
      // after the loop.
      progress->setAutoClose(false);
      progress->setAutoReset(false);
      // Stop only raises stop_; the thread sees it when its next call to told returns false.
      connect(progress.get(), &QProgressDialog::canceled, this, [this] { stop_ = true; });
      progress->show();
    }
    if (progress && shown >= 0) {
      progress->setMaximum(total);
      progress->setLabelText(QStringLiteral("Reading records: %1 of %2").arg(shown).arg(total));
      progress->setValue(shown);
    }
  };
  // Called on the worker thread for each record. It posts the progress to the window, then blocks
  // until the window has taken that post or is going away, so a Stop pressed after one record is
  // seen before the next one is read.
  const auto told = [this, reading](size_t done, size_t all) {
    int number = 0;
    {
      const std::lock_guard lock(reading->mutex);
      // Numbered under the mutex, so each post has its own number to wait for.
      number = ++reading->posted;
    }
    QMetaObject::invokeMethod(
        this,
        [this, reading, number, d = static_cast<int>(done), a = static_cast<int>(all)] {
          emit ReadProgress(d, a);
          {
            const std::lock_guard lock(reading->mutex);
            reading->taken = number;
          }
          reading->answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(reading->mutex);
    // The predicate covers spurious wake-ups and a notify sent before the wait began.
    reading->answered.wait(lock, [&] { return reading->taken >= number || reading->abandoned; });
    // false asks StudyTable to stop reading.
    return !stop_ && !reading->abandoned;
  };
  try {
    // The thread body captures reading, path and told; everything it produces goes back through
    // reading.
    worker_ = std::thread([reading, path, told] {
      sitelaw::TableStudy study;
      std::string failure;
      try {
        sitelaw::StudyRequest request;
        request.path = path;
        // The component peak here matches the peak kind that ShowStudy, UpdateDesign's chart and
        // the printed page use.
        request.kind = sitelaw::PeakKind::Component;
        request.confidence = kConfidence;
        request.reading = sitelaw::RecordReading::Window;
        study = sitelaw::StudyTable(request, told);
      } catch (const FileError& e) {
        failure = path + ": " + e.what();
      } catch (const std::exception& e) {
        failure = e.what();
      }
      // study, failure and finished are published together under one lock.
      const std::lock_guard lock(reading->mutex);
      reading->study = std::move(study);
      reading->failure = std::move(failure);
      reading->finished = true;
    });
  } catch (const std::exception& e) {
    // No thread to be had: nothing is read, and the window can try again.
    current_.reset();
    reading_ = false;
    Tell(std::string("The table could not be read: ") + e.what());
    return;
  }
  // Wakes the loop below to show the progress on time and to see the end.
  QTimer tick;
  // The loop below wakes every 20 ms even with no event, to check ended and to open the box once
  // its delay has passed.
  tick.setInterval(20);
  tick.start();
  const auto ended = [&] {
    const std::lock_guard lock(reading->mutex);
    return reading->finished;
  };
  // The lambda captures locals by reference; it is disconnected before OpenTable returns.
  const auto onProgress = connect(this, &SiteLawWindow::ReadProgress, this, [&](int done, int all) {
    shown = done;
    total = all;
    showProgress();
  });
  while (!ended()) {
    showProgress();
    // The loop sleeps until an event or the tick; user input is held back only until the modal box
    // exists to take it.
    QCoreApplication::processEvents(progress ? QEventLoop::WaitForMoreEvents
                                             : QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
  }
  // finished is the thread's last step, so the join returns at once or nearly so.
  worker_.join();
  disconnect(onProgress);
  current_.reset();
  progress.reset();
  reading_ = false;
  // Moved out after the join, so no lock is needed.
  sitelaw::TableStudy study = std::move(reading->study);
  std::string failure = std::move(reading->failure);
  // A refused row fails the whole reading unless another failure came first; only the first
  // refused row is reported.
  for (const Problem& p : study.table)
    if (failure.empty() && p.kind == ProblemKind::Refused) failure = path + ": " + blasts::AtLine(p);
  if (!failure.empty()) {
    Tell(failure);
    return;
  }
  // A stopped reading keeps the table, the law and the design already shown.
  if (study.events.stopped) {
    TableLabel->setText(Text("Reading of " + path + " stopped: the table shown before stays"));
    return;
  }
  tablePath_ = path;
  study_ = std::move(study);
  // The path is saved for RememberedTable; decodeName turns its bytes back into a file name.
  QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app"))
      .setValue(QStringLiteral("siteLawTable"), QFile::decodeName(QByteArray::fromStdString(path)));
  ShowStudy();
}

// Empty when no table was saved or the saved file no longer exists.
std::string SiteLawWindow::RememberedTable() {
  const QString t = QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app")).value(QStringLiteral("siteLawTable")).toString();
  return t.isEmpty() || !QFile::exists(t) ? std::string() : QFile::encodeName(t).toStdString();
}

// Rebuilds everything shown from study_; without a table path, TableLabel keeps what it shows.
void SiteLawWindow::ShowStudy() {
  const auto& events = study_.events.events;
  if (!tablePath_.empty()) {
    // Example: 12 events and 1 problem give "<path>: 12 events, 1 row left out".
    std::string words = tablePath_ + ": " + std::to_string(events.size()) + (events.size() == 1 ? " event" : " events");
    const size_t out = study_.events.problems.size();
    if (out > 0) words += ", " + std::to_string(out) + (out == 1 ? " row left out" : " rows left out");
    TableLabel->setText(Text(words));
  }
  // Without a fit, CellsOf gets a default SiteLaw, and the predicted and bound cells are
  // overwritten below.
  const sitelaw::SiteLaw law = study_.law.value_or(sitelaw::SiteLaw{});
  std::vector<sitelaw::EventCells> rows;
  rows.reserve(events.size());
  for (const sitelaw::BlastEvent& e : events) {
    sitelaw::EventCells cells = sitelaw::CellsOf(e, law, sitelaw::PeakKind::Component);
    // Without a law nothing is predicted.
    if (!study_.law) {
      cells[5].assign(1, '-');
      cells[6].assign(1, '-');
    }
    rows.push_back(std::move(cells));
  }
  static_cast<EventsModel*>(Events->model())->Reset(std::move(rows));
  // Column 0 stretches, so only the number columns are sized to contents, once per table.
  for (int c = 1; c < Events->model()->columnCount(); ++c) Events->resizeColumnToContents(c);

  std::string words;
  // With a law, its words and its scaled-distance range; with a table but no law, why no law was
  // fitted; in both cases, every row left out.
  if (study_.law) {
    for (const std::string& line : sitelaw::LawInWords(ChartData())) words += line + "\n";
    words += "scaled distances " + fixed(study_.law->sdMin, 15, 2) + " to " + fixed(study_.law->sdMax, 15, 2) +
             " m/kg^1/2\n";
  } else if (!tablePath_.empty()) {
    for (const Problem& p : study_.fit) words += "No site law: " + p.text + "\n";
  }
  for (const Problem& p : study_.events.problems)
    words += "Line " + std::to_string(p.line) + " left out: " + p.text + "\n";
  if (!words.empty()) words.pop_back();
  LawText->setPlainText(Text(words));
  // The design depends on the law, so it is recomputed with each study.
  UpdateDesign();
}

// Any parse problem clears target_, so ChartData then carries no target.
void SiteLawWindow::UpdateDesign() {
  const sitelaw::DesignInput in =
      sitelaw::ParseDesignInput(TargetEdit->text().toStdString(), DistancesEdit->text().toStdString());
  target_ = in.problems.empty() ? in.target : std::nullopt;
  design_.clear();
  std::string status = in.problems.empty() ? std::string() : in.problems.front().text;
  // Charges are designed only when there is no parse problem, a target and at least one distance;
  // a target alone still reaches the chart through target_.
  if (status.empty() && in.target && !in.distances.empty()) {
    if (!study_.law) {
      status = "No site law to design with: open a table with at least 3 usable events";
    } else {
      sitelaw::Design design =
          sitelaw::DesignCharges(*study_.law, *in.target, in.distances, sitelaw::Scaling::SquareRoot);
      design_ = std::move(design.rows);
      if (!design.problems.empty()) status = design.problems.front().text;
    }
  }
  if (status.empty() && design_.empty()) status = "Type a target and the distances to get the charges";
  DesignStatus->setText(Text(status));
  // Example: with kConfidence 0.95 the title reads "On the 95.0 % bound kg" once a law exists.
  const QString bound = study_.law ? Text("On the " + fixed(kConfidence * 100, 15, 1) + " % bound kg")
                                   : QStringLiteral("On the bound kg");
  DesignTable->setHorizontalHeaderItem(2, new QTableWidgetItem(bound));
  DesignTable->setRowCount(static_cast<int>(design_.size()));
  for (size_t i = 0; i < design_.size(); ++i) SetRow(DesignTable, static_cast<int>(i), sitelaw::CellsOf(design_[i]), false);
  DrawChart();
}

// Copies the events, the law when one was fitted and the target; the words, the chart and the
// printed page all use this one bundle.
sitelaw::SiteLawChartData SiteLawWindow::ChartData() const {
  sitelaw::SiteLawChartData d;
  if (study_.law) d.law = *study_.law;
  d.events = study_.events.events;
  d.target = target_;
  d.kind = sitelaw::PeakKind::Component;
  return d;
}

void SiteLawWindow::DrawChart() {
  const bool law = study_.law.has_value();
  // Built before Dessine, so the drawing callback reads a copy.
  const sitelaw::SiteLawChartData data = ChartData();
  Chart->Dessine([&](Canvas& c) {
    if (!law) return;  // nothing to draw: the words say why
    // Example: a 380 by 300 canvas gives a box from (64,30) to (364,252); a smaller canvas still
    // gets a box at least one pixel across.
    const ChartBox box{kChartLeft, kChartTop, std::max(kChartLeft + 1, c.Width() - kChartRight),
                               std::max(kChartTop + 1, c.Height() - kChartBottom)};
    sitelaw::DrawSiteLawChart(c, data, box);
  });
}

bool SiteLawWindow::eventFilter(QObject* object, QEvent* event) {
  if (object == Chart && event->type() == QEvent::Resize) DrawChart();
  return QWidget::eventFilter(object, event);
}

// Out-of-range rows are ignored, and a row without a record path is explained instead of opened.
void SiteLawWindow::EventDoubleClicked(int row) {
  const auto& events = study_.events.events;
  if (row < 0 || row >= static_cast<int>(events.size())) return;
  const sitelaw::BlastEvent& e = events[static_cast<size_t>(row)];
  if (e.path.empty()) {
    Tell("Line " + std::to_string(e.line) + " of the table gives its peak without a record: there is none to open");
    return;
  }
  // Nothing happens while OpenRecord is unset.
  if (dialogs_.OpenRecord) dialogs_.OpenRecord(e.path);
}

void SiteLawWindow::PrintClick() {
  // Refused during a reading; without a law there is nothing to print.
  if (reading_) return;
  if (!study_.law) {
    Tell("No site law to print: open a table with at least 3 usable events");
    return;
  }
  try {
    QPrinter& printer = CurrentPrinter();
    const bool ok = dialogs_.Print ? dialogs_.Print(printer, this) : QtPrintDialog(printer, this);
    if (!ok) return;
    PaintDeviceJob job(printer);
    sitelaw::PrintSiteLawPage(job, ChartData(), design_, tablePath_, &study_.events.problems);
    // A printer left in an error state is reported through Tell, like any other exception.
    if (printer.printerState() == QPrinter::Error) throw Error("The printer refused the job");
  } catch (const std::exception& e) {
    Tell(e.what());
  }
}

}  // namespace gvx
