#pragma once
#include <QAction>
#include <QLabel>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "analyses/Commands.h"
#include "app/PanneauInformations.h"
#include "app/ZoneDessin.h"
#include "print/PrintCommand.h"
#include "records/PanelTexts.h"

namespace gvx {

class TFAffichage_donnees_sismo;
class SiteLawWindow;
class ScatterDialog;
class ComplianceDialog;
struct ComplianceChoice;
class BlastReportDialog;
struct BlastReportChoice;

// The analysis window: the menu, the two buttons, the information panel and
// the paint box, each bound to its Qt-free command or view. The window keeps
// the panel's boxes and the routines' texts in step and shows what a command
// reports; it computes nothing itself.
class TFAnalyseGeovex : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFAnalyseGeovex(QWidget* parent = nullptr);

  // What the window asks of the user, behind functions a test can replace.
  struct Dialogs {
    // A plain message box with an OK button, captioned with the application title.
    std::function<void(const std::string& texte)> Message;
    // The record browser, shown modally: the chosen record's path, empty when
    // it was closed without a choice.
    std::function<std::string()> ChooseRecord;
    // The open dialog of "Séquence de tir": the chosen file, nothing when cancelled.
    std::function<std::optional<std::string>()> ChooseSequence;
    // The print dialog of "Print": true when confirmed, the printer set up.
    PrintDialog Print;
    // "Compliance chart…"'s dialog: the rule and its setting, nothing when cancelled.
    std::function<std::optional<ComplianceChoice>()> ChooseCompliance;
    // "Blast report…"'s dialog: the details, rules and paper, nothing when cancelled.
    std::function<std::optional<BlastReportChoice>()> ChooseBlastReport;
  };

  // The record browser that "Sismic Signal" shows (created after this window).
  void RelieNavigateur(TFAffichage_donnees_sismo* navigateur);
  Dialogs& Interactions() { return dialogues_; }

  // Loads the record at `chemin` as "Sismic Signal" does once the browser
  // has handed it over (a record named on the command line). A record read
  // with fallbacks (Etat.DefautsEnTete) is shown, then named in one message.
  void OuvreEnregistrement(const std::string& chemin);

  // The panel's texts as the boxes hold them now (what a printed page reads).
  const TextesPanneau& Textes();

  // Controls, under their design names.
  QWidget* Panel3;
  PanneauInformations* Panel4;
  ZoneDessin* PaintBoxSignal;
  QPushButton *BtnRedessine, *BtnSignalBrut;
  QAction *Signalsismique, *CourbeVitesseFrequenceMenu, *FFT, *Ponderation, *Filtre, *Acceleration, *Deplacement,
      *Simulationdusignal, *Squencedetir1, *Recalagezero1;
  QMenu* Parametrage;
  // "Recent records" under "Settings": the last records loaded, newest
  // first, kept between runs; one of them chosen is loaded again.
  QMenu* RecentMenu;
  // Keyboard commands without a menu item of their own: Ctrl+P prints the
  // view shown, Ctrl+Q closes the windows (and ends the program).
  QAction *PrintShortcut, *QuitShortcut;
  // The status line's text: the loaded record's path.
  QLabel* RecordPath;
  QFileDialog* OpenDialogPonderation;
  QAction* SiteLawMenu;
  // The "Site law" window, kept for the session with the last table it read.
  SiteLawWindow* SiteLawForm;
  QAction* ScatterMenu;
  // The "Scatter..." dialog, kept for the session with its last run.
  ScatterDialog* ScatterForm;
  QAction* ComplianceMenu;
  // The "Compliance chart…" dialog, kept for the session with the last choice.
  ComplianceDialog* ComplianceForm;
  QAction* BlastReportMenu;
  // The "Blast report…" dialog; what it was last confirmed with is kept between runs.
  BlastReportDialog* BlastReportForm;

 public slots:
  void SignalsismiqueClick();                // "Sismic Signal"
  void CourbeVitesseFrequenceMenuClick();    // "Velocity Frecuency Curve"
  void FFTClick();                           // "Frecuency Analysis"
  void PonderationClick();                   // "Weighting"
  void FiltreClick();                        // "Filter Signal"
  void AccelerationClick();                  // "Acceleration"
  void DeplacementClick();                   // "Displacement"
  void SimulationdusignalClick();            // "Signal Simulation"
  void Squencedetir1Click();                 // "Séquence de tir"
  void Recalagezero1Click();                 // "Setting Zero"
  void BtnRedessineClick();                  // "Redraw Analysis"
  void BtnSignalBrutClick();                 // "Initial Signal"
  void SiteLawClick();                       // "Site law"
  void ScatterClick();                       // "Scatter..."
  void ComplianceClick();                    // "Compliance chart…"
  void BlastReportClick();                   // "Blast report…"
  // "Print": the printed report of the current view; bound by the printing.
  void BtbnImprimeClick();
  // A press on the paint box: "Signal Detail" while the raw view is shown.
  void PaintBoxSignalMouseDown(int x, int y);

 protected:
  bool eventFilter(QObject* objet, QEvent* event) override;

 private:
  void ConstruitMenu();
  void RemplitRecents();
  void PlaceControles();
  // Runs a command between the boxes and the routines' texts, then does what
  // its result asks: the panel filled, the view drawn, the refusal shown. A
  // gvx::Error stops it and is shown, what it had already set stays.
  void Execute(const std::function<CommandResult(TextesPanneau&)>& commande);

  TextesPanneau textes_;
  Dialogs dialogues_;
};

}  // namespace gvx
