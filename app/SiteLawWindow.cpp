#include "app/SiteLawWindow.h"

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
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "app/ZoneDessin.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "print/PaintDeviceJob.h"
#include "records/AnalysisState.h"
#include "season/DesignInput.h"
#include "season/SiteLawChart.h"
#include "season/SiteLawPage.h"

namespace gvx {

namespace {

constexpr double kConfidence = 0.95;
// Room for the chart's labels: the peak's title above, the decades left and
// the scaled distance's title below its plot area.
constexpr int kChartLeft = 64, kChartTop = 30, kChartRight = 16, kChartBottom = 48;

QString Text(const std::string& s) { return QString::fromStdString(s); }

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
    if (c > 0 || !named) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setItem(row, static_cast<int>(c), item);
  }
}

}  // namespace

SiteLawWindow::SiteLawWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("SiteLawWindow"));
  setWindowTitle(QStringLiteral("Site law"));

  OpenButton = new QPushButton(QStringLiteral("Open table..."), this);
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  TableLabel = new QLabel(QStringLiteral("No table: open one to fit the site law"), this);
  TableLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Units under the titles: the seven columns then fit beside the chart.
  Events = NewTable({QStringLiteral("Record"), QStringLiteral("Distance\nm"), QStringLiteral("Charge\nkg"),
                     QStringLiteral("SD\nm/kg^1/2"), QStringLiteral("PPV\nmm/s"), QStringLiteral("Predicted\nmm/s"),
                     QStringLiteral("Bound\nmm/s")},
                    this);
  Events->setObjectName(QStringLiteral("Events"));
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
  connect(TargetEdit, &QLineEdit::textChanged, this, [this] { UpdateDesign(); });
  connect(DistancesEdit, &QLineEdit::textChanged, this, [this] { UpdateDesign(); });
  connect(Events, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EventDoubleClicked(row); });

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
    return QFile::encodeName(f).toStdString();
  };
  dialogs_.Print = QtPrintDialog;

  resize(1060, 660);
  ShowStudy();
}

void SiteLawWindow::Tell(const std::string& text) {
  if (dialogs_.Message) dialogs_.Message(text);
}

void SiteLawWindow::OpenClick() {
  if (reading_) return;
  const std::optional<std::string> path = dialogs_.ChooseTable ? dialogs_.ChooseTable() : std::nullopt;
  if (path) OpenTable(*path);
}

// The records are read through the analysis reader on this thread, the
// analysis window's record set aside meanwhile: the progress box is modal, so
// no command of that window can run on a record of the table.
void SiteLawWindow::OpenTable(const std::string& path) {
  if (reading_) return;
  reading_ = true;
  stop_ = false;
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QProgressDialog> progress;
  const auto told = [&](size_t done, size_t total) {
    if (!progress && done < total && clock.elapsed() >= ProgressDelayMs) {
      progress = std::make_unique<QProgressDialog>(QStringLiteral("Reading the records of the table"),
                                                   QStringLiteral("Stop"), 0, static_cast<int>(total), this);
      progress->setWindowTitle(QStringLiteral("Site law"));
      progress->setWindowModality(Qt::ApplicationModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->setAutoReset(false);
      connect(progress.get(), &QProgressDialog::canceled, this, [this] { stop_ = true; });
      progress->show();
    }
    if (progress) {
      progress->setLabelText(QStringLiteral("Reading records: %1 of %2").arg(done).arg(total));
      progress->setValue(static_cast<int>(done));
      QCoreApplication::processEvents();
    }
    emit ReadProgress(static_cast<int>(done), static_cast<int>(total));
    return !stop_;
  };
  season::TableStudy study;
  std::string failure;
  try {
    study = season::StudyTable(path, season::PeakKind::Component, kConfidence, told);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  progress.reset();
  reading_ = false;
  if (failure.empty() && !study.error.empty()) failure = path + ": " + study.error;
  if (!failure.empty()) {
    Tell(failure);
    return;
  }
  if (study.events.stopped) {
    TableLabel->setText(Text("Reading of " + path + " stopped: the table shown before stays"));
    return;
  }
  tablePath_ = path;
  study_ = std::move(study);
  ShowStudy();
}

void SiteLawWindow::ShowStudy() {
  const auto& events = study_.events.events;
  if (!tablePath_.empty()) {
    std::string words = tablePath_ + ": " + std::to_string(events.size()) + " events";
    if (!study_.events.problems.empty())
      words += ", " + std::to_string(study_.events.problems.size()) + " rows left out";
    TableLabel->setText(Text(words));
  }
  Events->setRowCount(static_cast<int>(events.size()));
  const season::SiteLaw law = study_.law.value_or(season::SiteLaw{});
  for (size_t i = 0; i < events.size(); ++i) {
    season::EventCells cells = season::CellsOf(events[i], law, season::PeakKind::Component);
    // Without a law nothing is predicted.
    if (!study_.law) {
      cells[5].assign(1, '-');
      cells[6].assign(1, '-');
    }
    SetRow(Events, static_cast<int>(i), cells, true);
  }

  std::string words;
  if (study_.law) {
    for (const std::string& line : season::LawInWords(ChartData())) words += line + "\n";
    words += "scaled distances " + fixed(study_.law->sdMin, 15, 2) + " to " + fixed(study_.law->sdMax, 15, 2) +
             " m/kg^1/2\n";
  } else if (!tablePath_.empty()) {
    words += "No site law: " + study_.noFit + "\n";
  }
  for (const season::RowProblem& p : study_.events.problems)
    words += "Line " + std::to_string(p.line) + " left out: " + p.message + "\n";
  if (!words.empty()) words.pop_back();
  LawText->setPlainText(Text(words));
  UpdateDesign();
}

void SiteLawWindow::UpdateDesign() {
  const season::DesignInput in =
      season::ParseDesignInput(TargetEdit->text().toStdString(), DistancesEdit->text().toStdString());
  target_ = in.problem.empty() ? in.target : std::nullopt;
  design_.clear();
  std::string status = in.problem;
  if (status.empty() && in.target && !in.distances.empty()) {
    if (!study_.law) {
      status = "No site law to design with: open a table with at least 3 usable events";
    } else {
      design_ = season::DesignCharges(*study_.law, *in.target, in.distances, season::Scaling::SquareRoot, status);
    }
  }
  if (status.empty() && design_.empty()) status = "Type a target and the distances to get the charges";
  DesignStatus->setText(Text(status));
  const QString bound = study_.law ? Text("On the " + fixed(kConfidence * 100, 15, 1) + " % bound kg")
                                   : QStringLiteral("On the bound kg");
  DesignTable->setHorizontalHeaderItem(2, new QTableWidgetItem(bound));
  DesignTable->setRowCount(static_cast<int>(design_.size()));
  for (size_t i = 0; i < design_.size(); ++i) SetRow(DesignTable, static_cast<int>(i), season::CellsOf(design_[i]), false);
  DrawChart();
}

season::SiteLawChartData SiteLawWindow::ChartData() const {
  season::SiteLawChartData d;
  if (study_.law) d.law = *study_.law;
  d.events = study_.events.events;
  d.target = target_;
  d.kind = season::PeakKind::Component;
  return d;
}

void SiteLawWindow::DrawChart() {
  const bool law = study_.law.has_value();
  const season::SiteLawChartData data = ChartData();
  Chart->Dessine([&](Canvas& c) {
    if (!law) return;  // nothing to draw: the words say why
    const season::ChartBox box{kChartLeft, kChartTop, std::max(kChartLeft + 1, c.Width() - kChartRight),
                               std::max(kChartTop + 1, c.Height() - kChartBottom)};
    season::DrawSiteLawChart(c, data, box);
  });
}

bool SiteLawWindow::eventFilter(QObject* object, QEvent* event) {
  if (object == Chart && event->type() == QEvent::Resize) DrawChart();
  return QWidget::eventFilter(object, event);
}

void SiteLawWindow::EventDoubleClicked(int row) {
  const auto& events = study_.events.events;
  if (row < 0 || row >= static_cast<int>(events.size())) return;
  const season::BlastEvent& e = events[static_cast<size_t>(row)];
  if (e.path.empty()) {
    Tell("Line " + std::to_string(e.line) + " of the table gives its peak without a record: there is none to open");
    return;
  }
  if (dialogs_.OpenRecord) dialogs_.OpenRecord(e.path);
}

void SiteLawWindow::PrintClick() {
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
    season::PrintSiteLawPage(job, ChartData(), design_, tablePath_);
    if (printer.printerState() == QPrinter::Error) throw Error("The printer refused the job");
  } catch (const std::exception& e) {
    Tell(e.what());
  }
}

}  // namespace gvx
