#pragma once
#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QDialogButtonBox;

namespace gvx {

// The rule of a compliance chart and the setting it needs.
struct ComplianceChoice {
  std::string rule;
  std::optional<double> distance;    // metres
  std::optional<double> microphone;  // Hz
};

// "Compliance chart…": the rules that have a chart (name and title), a
// distance box where the rule needs one, a microphone choice where it needs
// that. Kept for the session, so it opens on the last choice.
class ComplianceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ComplianceDialog(QWidget* parent = nullptr);

  // The choice as the boxes hold it; nothing while the distance needed is
  // not a number of 0 or more (OK is disabled then).
  std::optional<ComplianceChoice> Choice() const;
  // Shows the dialog modally: the choice when confirmed.
  std::optional<ComplianceChoice> Ask();

  QComboBox* RuleBox;
  QLineEdit* DistanceEdit;
  QComboBox* MicrophoneBox;
  QLabel *DistanceLabel, *MicrophoneLabel;
  QDialogButtonBox* Buttons;

 private:
  void Update();
};

}  // namespace gvx
