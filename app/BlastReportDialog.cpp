/*
 * Builds the "Blast report…" dialog and prints the loaded record's report. The constructor creates
 * the form, restores the last confirmed entries from QSettings, then runs Update. Update re-runs
 * whenever the distance, the charge or a rule's check changes: it enables the microphone box,
 * explains the first problem found, and enables OK only when Choice() yields a value. Ask shows
 * the dialog modally and stores the entries back only when a valid choice is confirmed.
 * PrintBlastReport turns that choice into a report, sets the chosen paper on the shared printer
 * for this job only, and draws the pages.
 */
#include "app/BlastReportDialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "blastreport/BlastPages.h"
#include "blastreport/RecordReport.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "print/PaintDeviceJob.h"
#include "records/AnalysisState.h"
#include "standards/Rules.h"

namespace gvx {

// Raised by PrintBlastReport before any dialog when no record is loaded.
const char* const kNoRecordForReport = "No record loaded: open one with \"Sismic Signal\" first";

namespace {

// A number typed with a point or the user's decimal separator; nothing for
// an empty box. `bad` is set for a text that is not a number above 0.
std::optional<double> Number(const QLineEdit* box, bool& bad) {
  const std::string t = box->text().trimmed().toStdString();
  if (t.empty()) return std::nullopt;
  double v = 0;
  // A point is tried first and the user's separator second, so "2.5" parses under either setting;
  // infinities, NaN, 0 and negatives set `bad` (e.g. "0" or "-3"). `bad` is only ever set, so one
  // flag can gather both boxes.
  if (!(TryStrToFloat(t, v, '.') || TryStrToFloat(t, v)) || !std::isfinite(v) || v <= 0) {
    bad = true;
    return std::nullopt;
  }
  return v;
}

std::string Text(const QLineEdit* box) { return box->text().trimmed().toStdString(); }

// The same organisation and application names on every call, so Restore and Keep use the same
// store.
QSettings Settings() { return QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app")); }

// Matched by index to the edits arrays in Restore and Keep: a new box needs its key at the same
// place in all three.
const char* kKeys[] = {"instrument", "calibrated", "location", "distance", "charge", "measuredBy", "analysedBy",
                       "notes"};

}  // namespace

BlastReportDialog::BlastReportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BlastReportDialog"));
  setWindowTitle(QStringLiteral("Blast report"));
  // Each box is parented to the dialog, so Qt deletes it with the dialog.
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  InstrumentEdit = edit("InstrumentEdit");
  CalibratedEdit = edit("CalibratedEdit");
  LocationEdit = edit("LocationEdit");
  DistanceEdit = edit("DistanceEdit");
  ChargeEdit = edit("ChargeEdit");
  MeasuredByEdit = edit("MeasuredByEdit");
  AnalysedByEdit = edit("AnalysedByEdit");
  NotesEdit = edit("NotesEdit");
  RulesList = new QListWidget(this);
  RulesList->setObjectName(QStringLiteral("RulesList"));
  for (const standards::Rule& r : standards::Rules()) {
    auto* item = new QListWidgetItem(QString::fromStdString(r.name + " - " + r.title), RulesList);
    // The rule's bare name is what Choice, Update, Restore and Keep read back; the shown text adds
    // the title.
    item->setData(Qt::UserRole, QString::fromStdString(r.name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Wide enough to read each rule's title, tall enough for most of them.
  RulesList->setMinimumWidth(RulesList->sizeHintForColumn(0) + 2 * RulesList->frameWidth() +
                             RulesList->verticalScrollBar()->sizeHint().width());
  // At most nine rows tall, using the first row's height for all: 4 rules give 4 rows, 12 give 9
  // and a scroll bar.
  RulesList->setMinimumHeight(std::min(RulesList->count(), 9) * RulesList->sizeHintForRow(0) +
                              2 * RulesList->frameWidth());
  MicrophoneBox = new QComboBox(this);
  MicrophoneBox->setObjectName(QStringLiteral("MicrophoneBox"));
  // The frequency is kept as item data: Choice reads it with currentData, and Restore finds it
  // with findData on the stored double.
  for (double hz : {0.1, 2.0, 6.0}) MicrophoneBox->addItem(QString::fromStdString(ShortestDouble(hz) + " Hz"), hz);
  PaperBox = new QComboBox(this);
  PaperBox->setObjectName(QStringLiteral("PaperBox"));
  // The item data "a4" or "letter" is what Keep stores and what Choice compares against.
  PaperBox->addItem(QStringLiteral("A4"), QStringLiteral("a4"));
  PaperBox->addItem(QStringLiteral("US Letter"), QStringLiteral("letter"));
  Problem = new QLabel(this);
  Problem->setObjectName(QStringLiteral("Problem"));
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Instrument:"), InstrumentEdit);
  form->addRow(QStringLiteral("Calibrated on:"), CalibratedEdit);
  form->addRow(QStringLiteral("Location:"), LocationEdit);
  form->addRow(QStringLiteral("Distance to the blast (m):"), DistanceEdit);
  form->addRow(QStringLiteral("Largest charge per delay (kg):"), ChargeEdit);
  form->addRow(QStringLiteral("Measured by:"), MeasuredByEdit);
  form->addRow(QStringLiteral("Analysed by:"), AnalysedByEdit);
  form->addRow(QStringLiteral("Notes:"), NotesEdit);
  form->addRow(QStringLiteral("Rules:"), RulesList);
  form->addRow(QStringLiteral("Microphone's lower frequency limit:"), MicrophoneBox);
  form->addRow(QStringLiteral("Paper:"), PaperBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Problem);
  layout->addWidget(Buttons);

  // Only these inputs change whether a choice exists; the other boxes, the microphone and the
  // paper never do, so they need no connection.
  for (QLineEdit* e : {DistanceEdit, ChargeEdit}) connect(e, &QLineEdit::textChanged, this, &BlastReportDialog::Update);
  connect(RulesList, &QListWidget::itemChanged, this, &BlastReportDialog::Update);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Restore runs before Update so that the OK button and the problem text reflect the restored
  // entries.
  Restore();
  Update();
}

std::optional<BlastReportChoice> BlastReportDialog::Choice() const {
  BlastReportChoice c;
  bool bad = false;
  // Both boxes are parsed before the test, so a bad value in either refuses the choice.
  c.details.distance = Number(DistanceEdit, bad);
  c.details.charge = Number(ChargeEdit, bad);
  if (bad) return std::nullopt;
  c.details.instrument = Text(InstrumentEdit);
  c.details.calibrated = Text(CalibratedEdit);
  c.details.location = Text(LocationEdit);
  c.details.measuredBy = Text(MeasuredByEdit);
  c.details.analysedBy = Text(AnalysedByEdit);
  c.details.notes = Text(NotesEdit);
  for (int i = 0; i < RulesList->count(); ++i) {
    const QListWidgetItem* item = RulesList->item(i);
    if (item->checkState() != Qt::Checked) continue;
    // A checked name that the rules table does not know is skipped and adds no rule.
    const standards::Rule* r = standards::FindRule(item->data(Qt::UserRole).toString().toStdString());
    if (!r) continue;
    // A checked distance rule with an empty distance box gives no choice.
    if (r->setting == standards::SettingKind::Distance && !c.details.distance) return std::nullopt;
    // The microphone stays empty unless a checked rule needs it.
    if (r->setting == standards::SettingKind::Microphone) c.microphone = MicrophoneBox->currentData().toDouble();
    c.rules.push_back(r->name);
  }
  if (c.rules.empty()) return std::nullopt;
  c.paper = PaperBox->currentData().toString() == QStringLiteral("letter") ? blastreport::Paper::Letter
                                                                             : blastreport::Paper::A4;
  return c;
}

std::optional<BlastReportChoice> BlastReportDialog::Ask() {
  // Refreshed before showing, so OK matches the boxes as they stand now.
  Update();
  if (exec() != QDialog::Accepted) return std::nullopt;
  const auto c = Choice();
  // Only a confirmed, valid choice is stored; Cancel leaves the earlier values in place.
  if (c) Keep();
  return c;
}

void BlastReportDialog::Update() {
  // What stands in the way, said under the boxes.
  bool bad = false, needsDistance = false, needsMicrophone = false, anyRule = false;
  // The values are discarded: only whether either box is bad matters here.
  Number(DistanceEdit, bad);
  Number(ChargeEdit, bad);
  for (int i = 0; i < RulesList->count(); ++i) {
    const QListWidgetItem* item = RulesList->item(i);
    if (item->checkState() != Qt::Checked) continue;
    anyRule = true;
    const standards::Rule* r = standards::FindRule(item->data(Qt::UserRole).toString().toStdString());
    needsDistance = needsDistance || (r && r->setting == standards::SettingKind::Distance);
    needsMicrophone = needsMicrophone || (r && r->setting == standards::SettingKind::Microphone);
  }
  // Enabled only while a checked rule needs the microphone.
  MicrophoneBox->setEnabled(needsMicrophone);
  QString problem;
  // Only the first problem in this order is shown, e.g. a bad charge hides "Check the rules…";
  // with none, the label is cleared.
  if (bad)
    problem = QStringLiteral("The distance and the charge are numbers above 0.");
  else if (!anyRule)
    problem = QStringLiteral("Check the rules to judge the record by.");
  else if (needsDistance && DistanceEdit->text().trimmed().isEmpty())
    problem = QStringLiteral("A rule checked needs the distance.");
  Problem->setText(problem);
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(Choice().has_value());
}

void BlastReportDialog::Restore() {
  QSettings s = Settings();
  s.beginGroup(QStringLiteral("blastReport"));
  QLineEdit* edits[] = {InstrumentEdit, CalibratedEdit, LocationEdit, DistanceEdit, ChargeEdit,
                        MeasuredByEdit, AnalysedByEdit, NotesEdit};
  for (size_t k = 0; k < std::size(edits); ++k)
    edits[k]->setText(s.value(QString::fromLatin1(kKeys[k])).toString());
  const QStringList rules = s.value(QStringLiteral("rules")).toStringList();
  for (int i = 0; i < RulesList->count(); ++i) {
    QListWidgetItem* item = RulesList->item(i);
    // Every item is set explicitly: a rule missing from the stored list is unchecked.
    item->setCheckState(rules.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  }
  // 2 Hz when nothing is stored; findData gives -1 for a value not offered, and the box then keeps
  // its current item.
  const int mic = MicrophoneBox->findData(s.value(QStringLiteral("microphone"), 2.0).toDouble());
  if (mic >= 0) MicrophoneBox->setCurrentIndex(mic);
  // A4 when nothing is stored; an unknown stored value leaves the current item.
  const int paper = PaperBox->findData(s.value(QStringLiteral("paper"), QStringLiteral("a4")).toString());
  if (paper >= 0) PaperBox->setCurrentIndex(paper);
}

void BlastReportDialog::Keep() const {
  QSettings s = Settings();
  s.beginGroup(QStringLiteral("blastReport"));
  const QLineEdit* edits[] = {InstrumentEdit, CalibratedEdit, LocationEdit, DistanceEdit, ChargeEdit,
                              MeasuredByEdit, AnalysedByEdit, NotesEdit};
  // The raw text is stored, not the parsed number, so exactly what was typed is shown again.
  for (size_t k = 0; k < std::size(edits); ++k) s.setValue(QString::fromLatin1(kKeys[k]), edits[k]->text());
  QStringList rules;
  for (int i = 0; i < RulesList->count(); ++i)
    if (RulesList->item(i)->checkState() == Qt::Checked) rules << RulesList->item(i)->data(Qt::UserRole).toString();
  s.setValue(QStringLiteral("rules"), rules);
  s.setValue(QStringLiteral("microphone"), MicrophoneBox->currentData());
  s.setValue(QStringLiteral("paper"), PaperBox->currentData());
}

void PrintBlastReport(QWidget* parent, const BlastReportChoice& choice, const PrintDialog& dialog) {
  // Checked first, so no print dialog appears without a record.
  if (!Etat.SignalCharge) throw Error(kNoRecordForReport);
  blastreport::ReportRequest request;
  // The names are turned back into rule entries in the order the choice lists them.
  for (const std::string& name : choice.rules) request.rules.push_back(standards::FindRule(name));
  request.microphone = choice.microphone;
  // The page names the record by its file's name.
  const blastreport::RecordReport report = blastreport::ReportLoadedRecord(
      std::filesystem::path(Etat.CheminEnregistrement).filename().string(), choice.details, request);
  QPrinter& printer = CurrentPrinter();
  // The paper for this report only: "Print" keeps the printer's own.
  struct PaperBack {
    QPrinter& printer;
    QPageSize size;
    ~PaperBack() { printer.setPageSize(size); }
  } back{printer, printer.pageLayout().pageSize()};
  printer.setPageSize(QPageSize(choice.paper == blastreport::Paper::Letter ? QPageSize::Letter : QPageSize::A4));
  // An empty `dialog` falls back to Qt's print dialog; false means cancelled, and nothing is
  // printed.
  const bool ok = dialog ? dialog(printer, parent) : QtPrintDialog(printer, parent);
  if (!ok) return;
  PaintDeviceJob job(printer);
  // Pages are numbered from 1 up to the report's own page count.
  blastreport::PageNumbers numbers{1, blastreport::BlastPageCount(report)};
  blastreport::DrawBlastPages(job, true, report, choice.paper, numbers);
  job.End();
  // The printer's state is read only after End, once the whole job has been sent.
  if (printer.printerState() == QPrinter::Error) throw Error("The printer refused the job");
}

}  // namespace gvx
