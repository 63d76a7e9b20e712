#pragma once
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "print/PrintCommand.h"
#include "sitelaw/ChargeDesign.h"
#include "sitelaw/SiteLawChart.h"
#include "sitelaw/TableStudy.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace gvx {

class ZoneDessin;

// The "Site law" window: a blasts table's events, the law fitted to them with
// its chart and spread, and the charge per delay for a target at the
// distances typed. It binds widgets to the site-law library and computes
// nothing itself.
class SiteLawWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SiteLawWindow(QWidget* parent = nullptr);
  // Stops a reading and waits for its thread.
  ~SiteLawWindow() override;

  // What the window asks of the user, behind functions a test can replace.
  struct Dialogs {
    // A plain message box with an OK button.
    std::function<void(const std::string& text)> Message;
    // The open dialog of the blasts table: the chosen file, nothing when cancelled.
    std::function<std::optional<std::string>()> ChooseTable;
    // The print dialog of "Print": true when confirmed, the printer set up.
    PrintDialog Print;
    // Hands a record over to the analysis window (a double click on its event).
    std::function<void(const std::string& path)> OpenRecord;
  };
  Dialogs& Interactions() { return dialogs_; }

  // How long a reading runs before its progress and "Stop" are shown.
  int ProgressDelayMs = 300;

  // Reads the table at `path` and its records and shows them. The records are
  // read on a thread of their own while this one keeps turning its event
  // loop; the call returns when the reading has ended. A table that cannot be
  // used is named in a message and the one shown before stays, as it does
  // when the user stops the reading.
  void OpenTable(const std::string& path);
  // The table shown (empty before the first), what was read of it and the design's rows.
  const std::string& TablePath() const { return tablePath_; }
  // The last table this window read, in this run or an earlier one; empty
  // when there is none or its file has gone.
  static std::string RememberedTable();
  const sitelaw::TableStudy& Study() const { return study_; }
  const std::vector<sitelaw::DesignRow>& Design() const { return design_; }

  QPushButton *OpenButton, *PrintButton;
  QLabel* TableLabel;
  QTableView* Events;  // one row an event, through a model filled at once
  ZoneDessin* Chart;
  QPlainTextEdit* LawText;
  QGroupBox* DesignBox;
  QLineEdit *TargetEdit, *DistancesEdit;
  QLabel* DesignStatus;
  QTableWidget* DesignTable;

 signals:
  // Records read so far and rows to read, while a table is read.
  void ReadProgress(int done, int total);

 public slots:
  // "Open table...": the open dialog, then the table chosen.
  void OpenClick();
  // "Print": the law, the chart and the design on one A4 page.
  void PrintClick();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void ShowStudy();
  void UpdateDesign();
  void DrawChart();
  void EventDoubleClicked(int row);
  struct Reading;
  sitelaw::SiteLawChartData ChartData() const;
  void Tell(const std::string& text);

  Dialogs dialogs_;
  std::string tablePath_;
  sitelaw::TableStudy study_;
  std::optional<double> target_;  // the design's target, when the box holds one
  std::vector<sitelaw::DesignRow> design_;
  bool reading_ = false;
  std::atomic<bool> stop_{false};
  std::shared_ptr<Reading> current_;  // the reading under way, if any
  std::thread worker_;
};

}  // namespace gvx
