#pragma once
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "blastreport/BlastReport.h"
#include "print/PrintCommand.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace gvx {

// What "Blast report…" prints: the blast's details, the rules and the paper.
struct BlastReportChoice {
  blastreport::BlastDetails details;
  std::vector<std::string> rules;    // in the table's order
  std::optional<double> microphone;  // Hz, for a rule that needs it
  blastreport::Paper paper = blastreport::Paper::A4;
};

// "Blast report…": the blast's details (instrument, calibration, location,
// distance, charge, who measured and who analysed, notes), the rules (the
// rules table's names and titles, each checked or not), the microphone where
// a rule needs it, and the paper. What was confirmed is kept between runs
// and shown again.
class BlastReportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BlastReportDialog(QWidget* parent = nullptr);

  // The choice as the boxes hold it; nothing while no rule is checked, or a
  // distance or charge typed is not a number above 0, or a checked rule
  // needs the distance and it is missing (OK is disabled then).
  std::optional<BlastReportChoice> Choice() const;
  // Shows the dialog modally: the choice when confirmed, then kept.
  std::optional<BlastReportChoice> Ask();

  QLineEdit *InstrumentEdit, *CalibratedEdit, *LocationEdit, *DistanceEdit, *ChargeEdit, *MeasuredByEdit,
      *AnalysedByEdit, *NotesEdit;
  QListWidget* RulesList;
  QComboBox *MicrophoneBox, *PaperBox;
  QLabel* Problem;
  QDialogButtonBox* Buttons;

 private:
  void Update();
  void Restore();
  void Keep() const;
};

// What "Blast report…" says when no record is loaded, before its dialog.
extern const char* const kNoRecordForReport;

// Prints the loaded record's blast report: its numbers from the report's
// core, through `dialog` (Qt's print dialog when empty) on the printer of
// "Print", set to the paper chosen. Raises gvx::Error, for the window to
// show, when no record is loaded (before the dialog) or the printer refuses.
void PrintBlastReport(QWidget* parent, const BlastReportChoice& choice, const PrintDialog& dialog);

}  // namespace gvx
