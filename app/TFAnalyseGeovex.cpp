#include "app/TFAnalyseGeovex.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QSettings>
#include <QStatusBar>
#include <QSpacerItem>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "app/BlastReportDialog.h"
#include "app/ComplianceDialog.h"
#include "app/ScatterDialog.h"
#include "app/SiteLawWindow.h"
#include "browser/TFAffichage_donnees_sismo.h"
#include "common/Errors.h"
#include "dsp/CalculDFT.h"
#include "print/PrintCommand.h"
#include "records/AnalysisState.h"
#include "records/LoadDefaults.h"
#include "views/AfficheInfos.h"
#include "views/ComplianceView.h"
#include "views/DessineVue.h"
#include "views/SignalDetail.h"
#include "views/ViewKinds.h"

namespace gvx {

namespace {
constexpr int kLargeurClient = 984, kHauteurClient = 596;
constexpr int kLargeurPanneau = 250;
constexpr int kRecents = 8;

// The program's settings, kept in the user's configuration folder.
std::unique_ptr<QSettings> Reglages() {
  return std::make_unique<QSettings>(QStringLiteral("gvx"), QStringLiteral("gvx-app"));
}

QStringList Recents() { return Reglages()->value(QStringLiteral("recentRecords")).toStringList(); }

// Puts `chemin` first in the recent records, once, keeping the last few.
void AjouteRecent(const QString& chemin) {
  QStringList liste = Recents();
  liste.removeAll(chemin);
  liste.prepend(chemin);
  while (liste.size() > kRecents) liste.removeLast();
  Reglages()->setValue(QStringLiteral("recentRecords"), liste);
}
}  // namespace

TFAnalyseGeovex::TFAnalyseGeovex(QWidget* parent)
    : QMainWindow(parent) {
  setObjectName(QStringLiteral("FAnalyseGeovex"));
  setWindowTitle(QStringLiteral("Analyse sismique Geovex 5.1 (English)"));
  // The transform's work vectors live as long as the program.
  AlloueTableauxTravail();

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setAutoFillBackground(true);
  QPalette blanc = Panel3->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  Panel3->setPalette(blanc);
  Panel3->installEventFilter(this);
  setCentralWidget(Panel3);

  Panel4 = new PanneauInformations(Panel3);
  PaintBoxSignal = new ZoneDessin(Panel3);
  PaintBoxSignal->setObjectName(QStringLiteral("PaintBoxSignal"));
  BtnRedessine = new QPushButton(QStringLiteral("Redraw Analysis"), Panel3);
  BtnRedessine->setObjectName(QStringLiteral("BtnRedessine"));
  BtnRedessine->setGeometry(8, 8, 139, 25);
  BtnSignalBrut = new QPushButton(QStringLiteral("Initial Signal"), Panel3);
  BtnSignalBrut->setObjectName(QStringLiteral("BtnSignalBrut"));
  BtnSignalBrut->setGeometry(153, 8, 86, 25);

  OpenDialogPonderation = new QFileDialog(this, QStringLiteral("Séquence de tir"));
  OpenDialogPonderation->setObjectName(QStringLiteral("OpenDialogPonderation"));
  // Every file: a sequence has any name and extension, and a filter that
  // offers "*.csv" leads to the spectrum files written beside the record.
  OpenDialogPonderation->setFileMode(QFileDialog::ExistingFile);

  ConstruitMenu();
  connect(BtnRedessine, &QPushButton::clicked, this, &TFAnalyseGeovex::BtnRedessineClick);
  connect(BtnSignalBrut, &QPushButton::clicked, this, &TFAnalyseGeovex::BtnSignalBrutClick);
  connect(Panel4->BtbnImprime, &QPushButton::clicked, this, &TFAnalyseGeovex::BtbnImprimeClick);
  connect(PaintBoxSignal, &ZoneDessin::Presse, this, &TFAnalyseGeovex::PaintBoxSignalMouseDown);

  dialogues_.Message = [this](const std::string& texte) {
    QMessageBox boite(QMessageBox::NoIcon, QString::fromLatin1(kTitreApplication), QString::fromStdString(texte),
                      QMessageBox::Ok, this);
    // A short message would give a box whose title bar cuts the caption
    // ("Analy… ovex"): wide enough for it in a title bar's larger bold font
    // and its buttons.
    QFont titre = boite.font();
    titre.setBold(true);
    titre.setPointSizeF(titre.pointSizeF() * 1.5);
    if (auto* grille = qobject_cast<QGridLayout*>(boite.layout()))
      grille->addItem(new QSpacerItem(QFontMetrics(titre).horizontalAdvance(boite.windowTitle()) + 100, 0),
                      grille->rowCount(), 0, 1, grille->columnCount());
    boite.exec();
  };
  dialogues_.ChooseSequence = [this, premiere = true]() mutable -> std::optional<std::string> {
    // It first opens in the loaded record's folder, where its firing sequence usually is.
    if (premiere && !Etat.CheminEnregistrement.empty())
      OpenDialogPonderation->setDirectory(
          QString::fromStdString(std::filesystem::path(Etat.CheminEnregistrement).parent_path().string()));
    premiere = false;
    const int resultat = OpenDialogPonderation->exec();
    // A file name typed and accepted with Return can leave the name
    // completer's list open over the window once the dialog has gone.
    for (QCompleter* c : OpenDialogPonderation->findChildren<QCompleter*>())
      if (c->popup()) c->popup()->hide();
    if (resultat != QDialog::Accepted || OpenDialogPonderation->selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(OpenDialogPonderation->selectedFiles().constFirst()).toStdString();
  };
  dialogues_.Print = QtPrintDialog;

  SiteLawForm = new SiteLawWindow(this);
  // A double click on an event brings its record here, as the browser does.
  SiteLawForm->Interactions().OpenRecord = [this](const std::string& chemin) {
    OuvreEnregistrement(chemin);
    raise();
    activateWindow();
  };

  ScatterForm = new ScatterDialog(this);
  ComplianceForm = new ComplianceDialog(this);
  dialogues_.ChooseCompliance = [this] { return ComplianceForm->Ask(); };
  BlastReportForm = new BlastReportDialog(this);
  dialogues_.ChooseBlastReport = [this] { return BlastReportForm->Ask(); };

  // The loaded record's path, in full, on the status line.
  RecordPath = new QLabel(this);
  RecordPath->setObjectName(QStringLiteral("RecordPath"));
  RecordPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(RecordPath, 1);
  statusBar()->setSizeGripEnabled(false);

  resize(kLargeurClient, kHauteurClient + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  PlaceControles();
}

void TFAnalyseGeovex::ConstruitMenu() {
  QMenuBar* barre = menuBar();
  barre->setObjectName(QStringLiteral("MainMenu1"));
  // Captions as they have always read; the '&' marks each one's Alt key.
  const auto commande = [&](const char* nom, const char* titre, void (TFAnalyseGeovex::*handler)()) {
    QAction* a = barre->addAction(QString::fromUtf8(titre));
    a->setObjectName(QString::fromLatin1(nom));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  Signalsismique = commande("Signalsismique", "&Sismic Signal", &TFAnalyseGeovex::SignalsismiqueClick);
  Signalsismique->setShortcut(QKeySequence::Open);
  CourbeVitesseFrequenceMenu = commande("CourbeVitesseFrequenceMenu", "&Velocity Frecuency Curve",
                                        &TFAnalyseGeovex::CourbeVitesseFrequenceMenuClick);
  FFT = commande("FFT", "&Frecuency Analysis", &TFAnalyseGeovex::FFTClick);
  Ponderation = commande("Ponderation", "&Weighting", &TFAnalyseGeovex::PonderationClick);
  Filtre = commande("Filtre", "Fi&lter Signal", &TFAnalyseGeovex::FiltreClick);
  Acceleration = commande("Acceleration", "&Acceleration", &TFAnalyseGeovex::AccelerationClick);
  Deplacement = commande("Deplacement", "&Displacement", &TFAnalyseGeovex::DeplacementClick);
  Simulationdusignal = commande("Simulationdusignal", "Signal Si&mulation", &TFAnalyseGeovex::SimulationdusignalClick);
  Parametrage = barre->addMenu(QStringLiteral("Se&ttings"));
  Parametrage->setObjectName(QStringLiteral("Parametrage"));
  Squencedetir1 = Parametrage->addAction(QStringLiteral("Sé&quence de tir"));
  Squencedetir1->setObjectName(QStringLiteral("Squencedetir1"));
  connect(Squencedetir1, &QAction::triggered, this, &TFAnalyseGeovex::Squencedetir1Click);
  ScatterMenu = Parametrage->addAction(QStringLiteral("S&catter…"));
  ScatterMenu->setObjectName(QStringLiteral("ScatterMenu"));
  connect(ScatterMenu, &QAction::triggered, this, &TFAnalyseGeovex::ScatterClick);
  // The menu bar has no room left: the chart's dialog sits beside the scatter's.
  ComplianceMenu = Parametrage->addAction(QStringLiteral("C&ompliance chart…"));
  ComplianceMenu->setObjectName(QStringLiteral("ComplianceMenu"));
  connect(ComplianceMenu, &QAction::triggered, this, &TFAnalyseGeovex::ComplianceClick);

  BlastReportMenu = Parametrage->addAction(QStringLiteral("&Blast report…"));
  BlastReportMenu->setObjectName(QStringLiteral("BlastReportMenu"));
  connect(BlastReportMenu, &QAction::triggered, this, &TFAnalyseGeovex::BlastReportClick);
  RecentMenu = Parametrage->addMenu(QStringLiteral("&Recent records"));
  RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  connect(RecentMenu, &QMenu::aboutToShow, this, &TFAnalyseGeovex::RemplitRecents);
  RemplitRecents();
  Recalagezero1 = commande("Recalagezero1", "Setting &Zero", &TFAnalyseGeovex::Recalagezero1Click);
  SiteLawMenu = commande("SiteLawMenu", "S&ite law", &TFAnalyseGeovex::SiteLawClick);

  PrintShortcut = new QAction(QStringLiteral("Print"), this);
  PrintShortcut->setObjectName(QStringLiteral("PrintShortcut"));
  PrintShortcut->setShortcut(QKeySequence::Print);
  connect(PrintShortcut, &QAction::triggered, this, &TFAnalyseGeovex::BtbnImprimeClick);
  addAction(PrintShortcut);
  QuitShortcut = new QAction(QStringLiteral("Quit"), this);
  QuitShortcut->setObjectName(QStringLiteral("QuitShortcut"));
  QuitShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The program ends: its other windows close with this one (a scatter run is given up).
  connect(QuitShortcut, &QAction::triggered, this, [this] {
    ScatterForm->close();
    SiteLawForm->close();
    close();
  });
  addAction(QuitShortcut);
}

// The recent records, newest first; one whose file has gone is shown greyed.
void TFAnalyseGeovex::RemplitRecents() {
  RecentMenu->clear();
  const QStringList liste = Recents();
  for (int i = 0; i < liste.size(); ++i) {
    const QString& chemin = liste[i];
    // Numbered for the keyboard; a '&' in a path is not a mnemonic.
    QAction* a = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString(chemin).replace('&', "&&")));
    a->setEnabled(QFile::exists(chemin));
    connect(a, &QAction::triggered, this, [this, chemin] { OuvreEnregistrement(QFile::encodeName(chemin).toStdString()); });
  }
  if (liste.isEmpty()) RecentMenu->addAction(QStringLiteral("(none yet)"))->setEnabled(false);
}

// The panel keeps its width and the paint box takes the rest, both inside a
// one-pixel margin of the white background.
void TFAnalyseGeovex::PlaceControles() {
  const int h = std::max(1, Panel3->height() - 2);
  Panel4->setGeometry(1, 1, kLargeurPanneau, h);
  PaintBoxSignal->setGeometry(1 + kLargeurPanneau, 1, std::max(1, Panel3->width() - kLargeurPanneau - 2), h);
  BtnRedessine->raise();
  BtnSignalBrut->raise();
}

bool TFAnalyseGeovex::eventFilter(QObject* objet, QEvent* event) {
  if (objet == Panel3 && event->type() == QEvent::Resize) PlaceControles();
  return QMainWindow::eventFilter(objet, event);
}

void TFAnalyseGeovex::RelieNavigateur(TFAffichage_donnees_sismo* navigateur) {
  dialogues_.ChooseRecord = [navigateur]() -> std::string {
    navigateur->MontreModal();
    return navigateur->CheminEnregistrement();
  };
}

const TextesPanneau& TFAnalyseGeovex::Textes() {
  Panel4->LitTextes(textes_);
  return textes_;
}

void TFAnalyseGeovex::Execute(const std::function<CommandResult(TextesPanneau&)>& commande) {
  Panel4->LitTextes(textes_);
  std::string erreur;
  try {
    const CommandResult r = commande(textes_);
    if (r.fillPanel) AfficheInfos(textes_);
    if (const ViewKind* v = ViewToDraw(r)) PaintBoxSignal->Dessine([&](Canvas& c) { DessineVue(c, textes_, *v); });
    erreur = r.message;
  } catch (const std::exception& e) {
    // gvx::Error carries the user's message; anything else still must not
    // cross the event loop.
    erreur = e.what();
  }
  Panel4->EcritTextes(textes_);
  if (!erreur.empty() && dialogues_.Message) dialogues_.Message(erreur);
}

void TFAnalyseGeovex::OuvreEnregistrement(const std::string& chemin) {
  bool charge = false;
  Execute([&](TextesPanneau&) {
    CommandResult r = ChargeEnregistrement(chemin);
    charge = Etat.SignalCharge;
    return r;
  });
  // The status line names what is loaded now: a refused record leaves the one before.
  RecordPath->setText(Etat.SignalCharge ? QFile::decodeName(QByteArray::fromStdString(Etat.CheminEnregistrement))
                                        : QString());
  if (charge && Etat.CheminEnregistrement == chemin) AjouteRecent(QFile::decodeName(QByteArray::fromStdString(chemin)));
  // A damaged record is shown as read (defaults and zeros), then named with
  // what fell back or is missing, in gvx's words, once the panel is filled.
  if (charge && !Etat.DefautsEnTete.empty() && dialogues_.Message)
    dialogues_.Message(FallbackRefusal(chemin, Etat.DefautsEnTete, true));
}

void TFAnalyseGeovex::SignalsismiqueClick() {
  const std::string chemin = dialogues_.ChooseRecord ? dialogues_.ChooseRecord() : std::string();
  // Closed without a choice: the record shown stays, with its analyses.
  if (chemin.empty()) return;
  OuvreEnregistrement(chemin);
}

void TFAnalyseGeovex::CourbeVitesseFrequenceMenuClick() { Execute(gvx::CourbeVitesseFrequenceMenuClick); }
void TFAnalyseGeovex::FFTClick() { Execute(gvx::FFTClick); }
void TFAnalyseGeovex::PonderationClick() { Execute(gvx::PonderationClick); }
void TFAnalyseGeovex::FiltreClick() { Execute(gvx::FiltreClick); }
void TFAnalyseGeovex::AccelerationClick() { Execute(gvx::AccelerationClick); }
void TFAnalyseGeovex::DeplacementClick() { Execute(gvx::DeplacementClick); }
void TFAnalyseGeovex::SimulationdusignalClick() { Execute(gvx::SimulationdusignalClick); }
void TFAnalyseGeovex::Recalagezero1Click() { Execute(gvx::Recalagezero1Click); }
void TFAnalyseGeovex::BtnRedessineClick() { Execute(gvx::BtnRedessineClick); }
void TFAnalyseGeovex::BtnSignalBrutClick() { Execute(gvx::BtnSignalBrutClick); }

// Shows the site-law window; its first showing reads the table of an earlier
// run, or asks for one; later ones read the last table again (the user may
// have added blasts to it since).
void TFAnalyseGeovex::SiteLawClick() {
  if (SiteLawForm->isVisible()) {
    SiteLawForm->raise();
    SiteLawForm->activateWindow();
    return;
  }
  // The table of an earlier run, as it stands now.
  if (SiteLawForm->TablePath().empty() && !SiteLawWindow::RememberedTable().empty()) {
    SiteLawForm->show();
    SiteLawForm->OpenTable(SiteLawWindow::RememberedTable());
    return;
  }
  if (SiteLawForm->TablePath().empty()) {
    const auto& choose = SiteLawForm->Interactions().ChooseTable;
    const std::optional<std::string> table = choose ? choose() : std::nullopt;
    if (!table) return;
    SiteLawForm->show();
    SiteLawForm->OpenTable(*table);
  } else {
    SiteLawForm->show();
    SiteLawForm->OpenTable(SiteLawForm->TablePath());
  }
}

// Shows the scatter dialog, not modal: the user may load another record or
// sequence for the next run while it is open.
void TFAnalyseGeovex::ScatterClick() {
  ScatterForm->show();
  ScatterForm->raise();
  ScatterForm->activateWindow();
}

// Asks for the rule, then computes its verdict and shows its chart as the view.
void TFAnalyseGeovex::ComplianceClick() {
  const std::optional<ComplianceChoice> choix =
      dialogues_.ChooseCompliance ? dialogues_.ChooseCompliance() : std::optional<ComplianceChoice>();
  if (!choix) return;
  Execute([&](TextesPanneau& panneau) {
    panneau.RegleConformite = choix->rule;
    panneau.DistanceConformite = choix->distance;
    panneau.MicrophoneConformite = choix->microphone;
    return gvx::ConformiteClick(panneau);
  });
}

void TFAnalyseGeovex::BlastReportClick() {
  // Said before the dialog: there is nothing to report on.
  if (!Etat.SignalCharge) {
    if (dialogues_.Message) dialogues_.Message(kNoRecordForReport);
    return;
  }
  const std::optional<BlastReportChoice> choix =
      dialogues_.ChooseBlastReport ? dialogues_.ChooseBlastReport() : std::optional<BlastReportChoice>();
  if (!choix) return;
  Execute([&](TextesPanneau&) {
    PrintBlastReport(this, *choix, dialogues_.Print);
    return CommandResult{};
  });
}

void TFAnalyseGeovex::Squencedetir1Click() {
  const std::optional<std::string> fichier =
      dialogues_.ChooseSequence ? dialogues_.ChooseSequence() : std::optional<std::string>();
  Execute([&](TextesPanneau&) {
    gvx::Squencedetir1Click(fichier);
    return CommandResult{};
  });
}

void TFAnalyseGeovex::BtbnImprimeClick() {
  Execute([this](TextesPanneau& panneau) {
    gvx::BtbnImprimeClick(this, panneau, dialogues_.Print);
    return CommandResult{};
  });
}

void TFAnalyseGeovex::PaintBoxSignalMouseDown(int x, int y) {
  const int largeur = PaintBoxSignal->width();
  Execute([&](TextesPanneau& panneau) {
    gvx::PaintBoxSignalMouseDown(panneau, x, y, largeur);
    return CommandResult{};
  });
}

}  // namespace gvx
