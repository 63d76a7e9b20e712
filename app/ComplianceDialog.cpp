/*
 * Builds the "Compliance chart…" dialog. Its rule box lists only the rules that have a chart, each
 * carrying its name as item data. Update runs whenever the rule or the distance text changes: it
 * enables the distance or microphone controls that the selected rule's setting kind needs, and
 * enables OK only when Choice() yields a value. Ask shows the dialog modally and returns Choice()
 * when it is accepted; nothing is written to settings.
 */
#include "app/ComplianceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/Conversions.h"
#include "standards/Rules.h"
#include "views/ComplianceChart.h"

namespace gvx {

namespace {

const standards::Rule* RuleOf(const QComboBox* box) {
  // The rule is looked up by the name stored as the selected item's data.
  return standards::FindRule(box->currentData().toString().toStdString());
}

// A number typed with a point or the user's decimal separator.
std::optional<double> Number(const QString& text) {
  const std::string t = text.trimmed().toStdString();
  double v = 0;
  // Unlike the blast report's parser, this one accepts 0 and negatives; Choice applies the range
  // check.
  if (t.empty() || !(TryStrToFloat(t, v, '.') || TryStrToFloat(t, v)) || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

ComplianceDialog::ComplianceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ComplianceDialog"));
  setWindowTitle(QStringLiteral("Compliance chart"));
  RuleBox = new QComboBox(this);
  RuleBox->setObjectName(QStringLiteral("RuleBox"));
  for (const standards::Rule& r : standards::Rules())
    if (HasComplianceChart(r))
      RuleBox->addItem(QString::fromStdString(r.name + " - " + r.title), QString::fromStdString(r.name));
  DistanceLabel = new QLabel(QStringLiteral("Distance to the structure (m):"), this);
  DistanceEdit = new QLineEdit(this);
  DistanceEdit->setObjectName(QStringLiteral("DistanceEdit"));
  MicrophoneLabel = new QLabel(QStringLiteral("Microphone's lower frequency limit:"), this);
  MicrophoneBox = new QComboBox(this);
  MicrophoneBox->setObjectName(QStringLiteral("MicrophoneBox"));
  // The same three lower limits the blast report offers, each kept as a double in the item data.
  for (double hz : {0.1, 2.0, 6.0})
    MicrophoneBox->addItem(QString::fromStdString(ShortestDouble(hz) + " Hz"), hz);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Rule:"), RuleBox);
  form->addRow(DistanceLabel, DistanceEdit);
  form->addRow(MicrophoneLabel, MicrophoneBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Buttons);

  // The microphone box is not connected, because its value never changes whether a choice exists.
  connect(RuleBox, &QComboBox::currentIndexChanged, this, &ComplianceDialog::Update);
  connect(DistanceEdit, &QLineEdit::textChanged, this, &ComplianceDialog::Update);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Update();
}

std::optional<ComplianceChoice> ComplianceDialog::Choice() const {
  const standards::Rule* r = RuleOf(RuleBox);
  if (!r) return std::nullopt;
  // The distance and the microphone start empty and are filled only for the setting kind that
  // needs them.
  ComplianceChoice c{r->name, {}, {}};
  if (r->setting == standards::SettingKind::Distance) {
    c.distance = Number(DistanceEdit->text());
    // "0" gives a distance of 0; "-5", an empty box or a text that is not a number gives no
    // choice.
    if (!c.distance || *c.distance < 0) return std::nullopt;
  }
  if (r->setting == standards::SettingKind::Microphone) c.microphone = MicrophoneBox->currentData().toDouble();
  return c;
}

std::optional<ComplianceChoice> ComplianceDialog::Ask() {
  Update();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Choice();
}

void ComplianceDialog::Update() {
  const standards::Rule* r = RuleOf(RuleBox);
  const bool distance = r && r->setting == standards::SettingKind::Distance;
  const bool microphone = r && r->setting == standards::SettingKind::Microphone;
  // Each label is disabled along with its control, so a setting the rule ignores reads as greyed
  // out.
  DistanceLabel->setEnabled(distance);
  DistanceEdit->setEnabled(distance);
  MicrophoneLabel->setEnabled(microphone);
  MicrophoneBox->setEnabled(microphone);
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(Choice().has_value());
}

}  // namespace gvx
