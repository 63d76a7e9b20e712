#pragma once
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "print/PrintCommand.h"
#include "scatter/ScatterChart.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace gvx {

class ZoneDessin;

// The "Scatter..." dialog: the Monte Carlo of the blast simulation on the
// loaded record and firing sequence, run on a worker thread with its
// progress and "Stop", then its chart and percentiles, and "Print". It binds
// widgets to the scatter library and computes nothing itself.
class ScatterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ScatterDialog(QWidget* parent = nullptr);
  // Stops a run and waits for its thread.
  ~ScatterDialog() override;

  // What the dialog asks of the user, behind functions a test can replace.
  struct Dialogs {
    // A plain message box with an OK button.
    std::function<void(const std::string& text)> Message;
    // The print dialog of "Print": true when confirmed, the printer set up.
    PrintDialog Print;
  };
  Dialogs& Interactions() { return dialogs_; }

  // True from "Run" until the run's thread has ended and been joined.
  bool Running() const { return worker_.joinable(); }
  // The last result's chart and words: a run stopped keeps the one before;
  // nothing before a run, after a refusal or after a failed run.
  const std::optional<scatter::ChartData>& Result() const { return result_; }
  // With a scan, the histogram of the trials fired at the scan's best delay
  // (the same draws as the scan's row), kept and dropped with Result().
  const std::optional<scatter::ChartData>& BestDelayResult() const { return best_; }

  QLineEdit *ScatterEdit, *TrialsEdit, *LimitEdit;
  QGroupBox* ScanBox;
  QLineEdit *FromEdit, *ToEdit, *StepEdit;
  QPushButton *RunButton, *StopButton, *PrintButton, *CloseButton;
  QProgressBar* Progress;
  QLabel* Status;
  // With a scan: the scan's chart, or the histogram at its best delay.
  QComboBox* View;
  ZoneDessin* Chart;
  QPlainTextEdit* Words;
  // The percentiles of every peak as gvx simulate prints them, of the chart shown.
  QPlainTextEdit* Peaks;
  // How many trials lost a hole outside the record; hidden when none did.
  QLabel* HolesNote;

 signals:
  // A run has ended: with a result, stopped, or refused before it started.
  void RunEnded();

 public slots:
  // "Run": reads the boxes, the loaded record and sequence, and starts the trials.
  void RunClick();
  // "Stop": the run ends without a result.
  void StopClick();
  // "Print": the results and the chart on one A4 page.
  void PrintClick();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void reject() override;

 private:
  struct Results;
  void Finished(int run, const std::shared_ptr<Results>& results);
  void Refuse(const std::string& words);
  void SetRunning(bool running);
  void DrawChart();
  // The chart, words and percentiles of the view chosen.
  void ShowResult();
  bool BestShown() const;
  const std::optional<scatter::ChartData>& Shown() const { return BestShown() ? best_ : result_; }
  void Forget();

  Dialogs dialogs_;
  std::optional<scatter::ChartData> result_, best_;
  std::string table_, bestTable_;  // the percentiles of every peak, of result_ and best_
  std::string heading_;  // the record and the sequence of the result
  std::string runHeading_;  // those of the run under way
  std::thread worker_;
  std::atomic<bool> stop_{false};
  int run_ = 0;  // the run whose end is awaited; a run given up is not shown
};

}  // namespace gvx
