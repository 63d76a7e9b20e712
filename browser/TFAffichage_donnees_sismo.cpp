#include "browser/TFAffichage_donnees_sismo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/PreviewBox.h"
#include "browser/TextGrid.h"
#include "browser/Workbook.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvx {

namespace {

constexpr int kHauteurApercu = 200;

QString Texte(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Bouton(QWidget* parent, const char* texte, int x, int y, int l, int h) {
  auto* b = new QPushButton(QString::fromLatin1(texte), parent);
  b->setGeometry(x, y, l, h);
  b->setAutoDefault(false);
  return b;
}

std::string ReadText(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// True when `chemin` is `racine` or lies under it.
bool IsUnder(const std::string& chemin, const std::string& racine) {
  if (racine == "/") return !chemin.empty() && chemin[0] == '/';
  return chemin.compare(0, racine.size(), racine) == 0 &&
         (chemin.size() == racine.size() || chemin[racine.size()] == '/');
}

// The folder tree; a move of its current folder by the keyboard (arrows,
// pages, typed names) is reported, as a click is, and so is any use of the
// mouse or the keyboard in it.
class FolderTree : public QTreeView {
 public:
  using QTreeView::QTreeView;
  std::function<void()> KeyboardMove;
  std::function<void()> Touched;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (Touched) Touched();
    const QPersistentModelIndex avant = currentIndex();
    QTreeView::keyPressEvent(event);
    if (currentIndex() != avant && KeyboardMove) KeyboardMove();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (Touched) Touched();
    QTreeView::mousePressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (Touched) Touched();
    QTreeView::wheelEvent(event);
  }
};

}  // namespace

TFAffichage_donnees_sismo::TFAffichage_donnees_sismo(QWidget* parent)
    : QDialog(parent), apercu_(std::make_unique<ApercuEnregistrement>()) {
  setWindowTitle("Affichage des enregistrements gvx");
  QFont police = font();
  police.setPointSize(8);
  setFont(police);
  move(330, 244);
  resize(934, 675);

  Panel1 = new QWidget(this);
  Liste_des_lecteurs = Bouton(Panel1, "Update Drive List", 15, 5, 209, 25);
  ListBox1 = new QListWidget(Panel1);
  ListBox1->setGeometry(15, 35, 209, 154);
  auto* arbre = new FolderTree(Panel1);
  arbre->KeyboardMove = [this] { Liste_des_tirsClick(); };
  arbre->Touched = [this] { revealPending_ = false; };
  DirectoryOutline = arbre;
  DirectoryOutline->setGeometry(15, 195, 209, 377);
  Liste_des_tirs = Bouton(Panel1, "Update records List", 15, 578, 201, 25);
  Charger_tir = Bouton(Panel1, "Show and analyse a record", 15, 609, 201, 25);
  Btnexportdonnees = Bouton(Panel1, "Export datas on excell", 15, 640, 201, 25);

  Panel2 = new QWidget(this);
  StringGrid = new TextGrid(Panel2);
  StringGrid->setFont(QFont("Arial", 8));
  StringGrid->ColonneFixe()->setFont(QFont("Arial", 8));
  StringGrid->Model()->Replace({TableRow{}});
  PaintBoxAfficheSignal = new PreviewBox(Panel2);

  Progression = new QWidget(Panel2);
  Progression->setAutoFillBackground(true);
  auto* rangee = new QHBoxLayout(Progression);
  rangee->setContentsMargins(4, 2, 4, 2);
  BarreProgression = new QProgressBar(Progression);
  BarreProgression->setFormat("Listing records: %v of %m");
  BoutonArret = new QPushButton("Stop", Progression);
  BoutonArret->setAutoDefault(false);
  rangee->addWidget(BarreProgression, 1);
  rangee->addWidget(BoutonArret);
  Progression->hide();

  WorkbookStatus = new QLabel(Panel2);
  WorkbookStatus->setAutoFillBackground(true);
  WorkbookStatus->setContentsMargins(6, 0, 6, 0);
  WorkbookStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  WorkbookStatus->hide();

  // Folders only, loaded as they are opened, so a large disk shows at once.
  modeleDossiers_ = new QFileSystemModel(this);
  modeleDossiers_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  DirectoryOutline->setModel(modeleDossiers_);
  for (int c = 1; c < modeleDossiers_->columnCount(); ++c) DirectoryOutline->hideColumn(c);
  DirectoryOutline->header()->hide();
  DirectoryOutline->setUniformRowHeights(true);

  dialogs_.Message = [this](const QString& texte) {
    QMessageBox::information(this, windowTitle(), texte, QMessageBox::Ok);
  };
  dialogs_.OpenWorkbook = [](const QString& chemin) { return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin)); };

  connect(Liste_des_lecteurs, &QPushButton::clicked, this, &TFAffichage_donnees_sismo::Liste_des_lecteursClick);
  connect(ListBox1, &QListWidget::itemClicked, this, &TFAffichage_donnees_sismo::ListBox1Click);
  connect(DirectoryOutline, &QTreeView::pressed, this, &TFAffichage_donnees_sismo::DirectoryOutlineMouseDown);
  connect(DirectoryOutline, &QTreeView::clicked, this, &TFAffichage_donnees_sismo::DirectoryOutlineClick);
  connect(DirectoryOutline, &QTreeView::doubleClicked, this, &TFAffichage_donnees_sismo::DirectoryOutlineDblClick);
  connect(DirectoryOutline->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& courant) {
            if (!courant.isValid()) {
              // The model loses the current item when it reorganises a folder
              // it has just read: the user's folder stays, and is shown again.
              if (dossierCourant_ != racine_)
                QTimer::singleShot(0, this, [this] { ChoisitDossier(dossierCourant_); });
              return;
            }
            dossierCourant_ = modeleDossiers_->filePath(courant).toStdString();
            // The chosen folder becomes the process's working folder.
            QDir::setCurrent(Texte(dossierCourant_));
          });
  // The folder chosen by the program is brought into view once its parents
  // are read (the model reads folders in the background); the user's own
  // scrolling and clicks end that.
  connect(modeleDossiers_, &QFileSystemModel::directoryLoaded, this, [this] {
    const QModelIndex courant = DirectoryOutline->currentIndex();
    if (revealPending_ && courant.isValid()) DirectoryOutline->scrollTo(courant);
  });
  connect(DirectoryOutline->verticalScrollBar(), &QAbstractSlider::sliderPressed, this,
          [this] { revealPending_ = false; });
  connect(Liste_des_tirs, &QPushButton::clicked, this, &TFAffichage_donnees_sismo::Liste_des_tirsClick);
  connect(Charger_tir, &QPushButton::clicked, this, &TFAffichage_donnees_sismo::Charger_tirClick);
  connect(Btnexportdonnees, &QPushButton::clicked, this, &TFAffichage_donnees_sismo::BtnexportdonneesClick);
  // A click previews the row's record. A record the preview cannot read is
  // named once the time of a double click has passed: the double click then
  // reaches the table and hands the record over, as "Show and analyse a
  // record" does, and the analysis window loads it with its own message.
  messageApercu_ = new QTimer(this);
  messageApercu_->setSingleShot(true);
  connect(messageApercu_, &QTimer::timeout, this, [this] {
    if (!erreurApercu_.isEmpty()) dialogs_.Message(erreurApercu_);
    erreurApercu_.clear();
  });
  for (QTableView* vue : {static_cast<QTableView*>(StringGrid), StringGrid->ColonneFixe()}) {
    connect(vue, &QTableView::clicked, this, [this] {
      erreurApercu_ = Previsualise(false);
      if (!erreurApercu_.isEmpty()) messageApercu_->start(QApplication::doubleClickInterval());
    });
    connect(vue, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
      messageApercu_->stop();
      erreurApercu_.clear();
      if (i.isValid() && i.row() > 0) Charger_tirClick();
    });
  }
  connect(BoutonArret, &QPushButton::clicked, this, &TFAffichage_donnees_sismo::ArreteListe);

  // The tree starts on the working folder, under the mount that holds it.
  const std::string travail = QDir::currentPath().toStdString();
  ChoisitLecteur(MountOf(travail));
  ChoisitDossier(travail);
  Place();
}

std::string TFAffichage_donnees_sismo::MountOf(const std::string& chemin) const {
  std::string racine = "/";
  for (const auto& l : LecteursMontes(ReadText(FichierMontages), RacineSys)) {
    const std::string& p = l.PointMontage;
    if (p.size() > racine.size() && IsUnder(chemin, p)) racine = p;
  }
  return racine;
}

TFAffichage_donnees_sismo::~TFAffichage_donnees_sismo() { AttendTravail(); }

void TFAffichage_donnees_sismo::MontreModal() {
  cheminEnregistrement_.clear();
  exec();
}

const std::vector<TableRow>& TFAffichage_donnees_sismo::Table() const { return StringGrid->Model()->Rows(); }

void TFAffichage_donnees_sismo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Place();
}

// Panel1 on the left, 250 wide; Panel2 the rest: the table above the
// 200-pixel preview strip, both inside a one-pixel border.
void TFAffichage_donnees_sismo::Place() {
  const int l = width(), h = height();
  Panel1->setGeometry(0, 0, 250, h);
  Panel2->setGeometry(250, 0, l - 250, h);
  const int l2 = Panel2->width() - 2, h2 = Panel2->height() - 2;
  StringGrid->setGeometry(1, 1, l2, h2 - kHauteurApercu);
  PaintBoxAfficheSignal->setGeometry(1, 1 + h2 - kHauteurApercu, l2, kHauteurApercu);
  Progression->setGeometry(1, 1 + h2 - kHauteurApercu - 30, l2, 30);
  WorkbookStatus->setGeometry(1, 1 + h2 - kHauteurApercu - 24, l2, 24);
}

void TFAffichage_donnees_sismo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// On each showing: the drive list, no record handed over; at the first, the
// column widths, each wide enough for its whole title. A column the user
// widened keeps its width for the session.
void TFAffichage_donnees_sismo::FormShow() {
  Mise_a_jour_lecteurs();
  cheminEnregistrement_.clear();
  if (!largeursPosees_) {
    largeursPosees_ = true;
    static const int largeurs[kTableColumns] = {100, 50, 50, 80, 80, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    for (int c = 0; c < kTableColumns; ++c)
      StringGrid->setColumnWidth(
          c, std::max(largeurs[c], StringGrid->TitleWidth(Texte(ColumnTitles()[static_cast<size_t>(c)]))));
  }
  // A record loaded since the last showing (through this window, the command
  // line or the file manager): the browser opens on its folder.
  const std::string charge = Etat.CheminEnregistrement;
  if (!charge.empty() && charge != lastLoaded_) {
    lastLoaded_ = charge;
    ShowRecordFolder(charge);
  }
}

void TFAffichage_donnees_sismo::ShowRecordFolder(const std::string& chemin) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(chemin);
  const std::string dossier = p.parent_path().string();
  if (dossier.empty() || !fs::is_directory(dossier, ec)) return;
  if (!IsUnder(dossier, racine_)) ChoisitLecteur(MountOf(dossier));
  ChoisitDossier(dossier);
  if (DossierCourant() != dossier) return;
  Liste_des_tirsClick();
  nomARetrouver_ = p.filename().string();
}

// Rebuilds the drive list: every mount a user would browse, with its kind.
void TFAffichage_donnees_sismo::Mise_a_jour_lecteurs() {
  ListBox1->clear();
  lecteurs_.clear();
  for (auto& l : LecteursMontes(ReadText(FichierMontages), RacineSys)) {
    // Files bind-mounted over files (/etc/hosts in a container) are no drives.
    struct stat st;
    if (::stat(l.PointMontage.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) continue;
    ListBox1->addItem(Texte(LibelleLecteur(l)));
    lecteurs_.push_back(std::move(l));
  }
}

void TFAffichage_donnees_sismo::Liste_des_lecteursClick() { Mise_a_jour_lecteurs(); }

// Roots the tree at the chosen mount; one that cannot be read is reported and
// changes nothing.
void TFAffichage_donnees_sismo::ListBox1Click() {
  const int ligne = ListBox1->currentRow();
  if (ligne < 0 || ligne >= static_cast<int>(lecteurs_.size()) || ListBox1->selectedItems().isEmpty()) return;
  const std::string& point = lecteurs_[static_cast<size_t>(ligne)].PointMontage;
  DIR* d = ::opendir(point.c_str());
  if (!d) {
    dialogs_.Message(Texte(point) + ": " + QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  ::closedir(d);
  ChoisitLecteur(point);
}

void TFAffichage_donnees_sismo::ChoisitLecteur(const std::string& pointMontage) {
  racine_ = pointMontage;
  dossierCourant_ = racine_;
  DirectoryOutline->setRootIndex(modeleDossiers_->setRootPath(Texte(pointMontage)));
  DirectoryOutline->setCurrentIndex(QModelIndex());
  QDir::setCurrent(Texte(racine_));
}

void TFAffichage_donnees_sismo::ChoisitDossier(const std::string& dossier) {
  const QModelIndex i = modeleDossiers_->index(Texte(dossier));
  if (i.isValid()) {
    DirectoryOutline->setCurrentIndex(i);
    DirectoryOutline->scrollTo(i);
    revealPending_ = true;
  }
}

std::string TFAffichage_donnees_sismo::DossierCourant() const { return dossierCourant_; }

void TFAffichage_donnees_sismo::DirectoryOutlineMouseDown() { Liste_des_tirsClick(); }
void TFAffichage_donnees_sismo::DirectoryOutlineClick() { Liste_des_tirsClick(); }
void TFAffichage_donnees_sismo::DirectoryOutlineDblClick() { Liste_des_tirsClick(); }

// Rebuilds the record list from the tree's current folder. The headers are
// read on a worker thread and the rows arrive in batches, so the window stays
// responsive and shows progress; the rows listed so far stay when the listing
// is interrupted or stopped by a file that cannot be read.
void TFAffichage_donnees_sismo::Liste_des_tirsClick() {
  const std::string dossier = WithSeparator(DossierCourant());
  // A press and a click arrive for one choice: the listing under way serves both.
  if (enCours_ && dossier == RepertoireEnregistrements) return;
  AttendTravail();
  // The same folder listed again keeps the user's place: the current record is found again.
  const int ligne = StringGrid->LigneCourante();
  nomARetrouver_.clear();
  if (dossier == RepertoireEnregistrements && ligne > 0 && ligne < static_cast<int>(Table().size()))
    nomARetrouver_ = Table()[static_cast<size_t>(ligne)][0];
  RepertoireEnregistrements = dossier;
  WorkbookStatus->hide();
  StringGrid->Model()->Replace({ColumnTitles()});
  enCours_ = true;
  const uint64_t generation = ++generation_;
  arret_ = false;
  chrono_.start();
  BarreProgression->setRange(0, 0);
  BarreProgression->setValue(0);
  travail_ = std::thread([this, dossier, generation] { Travail(dossier, generation); });
}

void TFAffichage_donnees_sismo::ArreteListe() { arret_ = true; }

// Stops the worker, if any, and forgets what it had not yet delivered.
void TFAffichage_donnees_sismo::AttendTravail() {
  arret_ = true;
  if (travail_.joinable()) travail_.join();
  ++generation_;
  if (enCours_) {
    enCours_ = false;
    Progression->hide();
  }
}

// On the worker thread: lists the folder and hands the rows over in batches;
// the first record that cannot be read ends the listing. Touches nothing of
// the window but through queued calls.
void TFAffichage_donnees_sismo::Travail(std::string dossier, uint64_t generation) {
  ListingRules regles;
  regles.threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  regles.stopAtFailure = true;
  RecordListing liste;
  size_t envoyes = 0;  // records already handed over
  const auto progression = [&](size_t fait, size_t total) {
    if (fait > envoyes) {
      auto lot = std::make_shared<std::vector<TableRow>>(liste.rows.begin() + 1 + static_cast<ptrdiff_t>(envoyes),
                                                         liste.rows.begin() + 1 + static_cast<ptrdiff_t>(fait));
      envoyes = fait;
      QMetaObject::invokeMethod(
          this,
          [this, generation, lot, fait, total] {
            ReceiveBatch(generation, lot, static_cast<int>(fait), static_cast<int>(total));
          },
          Qt::QueuedConnection);
    }
    return !arret_;
  };
  std::string erreur;
  try {
    ListRecords(dossier, regles, liste, progression);
    if (!liste.failures.empty()) erreur = liste.failures.front();
  } catch (const std::exception& e) {
    erreur = e.what();
  }
  QMetaObject::invokeMethod(
      this, [this, generation, erreur] { RecoitFin(generation, erreur); }, Qt::QueuedConnection);
}

void TFAffichage_donnees_sismo::ReceiveBatch(uint64_t generation, std::shared_ptr<std::vector<TableRow>> lot,
                                             int fait, int total) {
  if (generation != generation_) return;
  const size_t premiere = Table().size();
  StringGrid->Model()->Append(*lot);
  for (size_t k = premiere; !nomARetrouver_.empty() && k < Table().size(); ++k) {
    if (Table()[k][0] != nomARetrouver_) continue;
    const QModelIndex i = StringGrid->Model()->index(static_cast<int>(k), 0);
    StringGrid->setCurrentIndex(i);
    StringGrid->scrollTo(i);
    nomARetrouver_.clear();
    // The preview shows the row selected, not the record previewed before.
    Previsualise(true);
  }
  BarreProgression->setRange(0, total);
  BarreProgression->setValue(fait);
  if (!Progression->isVisible() && fait < total && chrono_.elapsed() >= DelaiProgressionMs) {
    Progression->raise();
    Progression->show();
  }
  emit ProgressionListe(fait, total);
}

void TFAffichage_donnees_sismo::RecoitFin(uint64_t generation, const std::string& erreur) {
  if (generation != generation_) return;
  if (travail_.joinable()) travail_.join();
  enCours_ = false;
  Progression->hide();
  if (!erreur.empty()) dialogs_.Message(Texte(erreur));
  emit ListeTerminee();
}

// Hands the current row's record over and closes; a stale list is rebuilt
// first, and the title row (or an empty one) is no record.
void TFAffichage_donnees_sismo::Charger_tirClick() {
  if (!ListIsFresh(RepertoireEnregistrements, DossierCourant())) {
    dialogs_.Message("The current directory has not been updated : select once again the record to analyse");
    Liste_des_tirsClick();
    return;
  }
  const int ligne = StringGrid->LigneCourante();
  const auto& table = Table();
  if (ligne < 1 || ligne >= static_cast<int>(table.size()) || table[static_cast<size_t>(ligne)][0].empty()) {
    dialogs_.Message("Select a record in the table first");
    return;
  }
  cheminEnregistrement_ = RepertoireEnregistrements + table[static_cast<size_t>(ligne)][0];
  accept();
}

// Reads the clicked record whole into the preview arrays and draws the four
// bands. A stale list, the title row or a record that cannot be read leaves
// the strip as it was.
void TFAffichage_donnees_sismo::StringGridClick() {
  const QString erreur = Previsualise(false);
  if (!erreur.isEmpty()) dialogs_.Message(erreur);
}

QString TFAffichage_donnees_sismo::Previsualise(bool efface) {
  if (!ListIsFresh(RepertoireEnregistrements, DossierCourant())) return {};
  const int ligne = StringGrid->LigneCourante();
  const auto& table = Table();
  if (ligne < 1 || ligne >= static_cast<int>(table.size()) || table[static_cast<size_t>(ligne)][0].empty()) return {};
  try {
    LectureTotaleFichierSismique(RepertoireEnregistrements + table[static_cast<size_t>(ligne)][0], *apercu_);
  } catch (const std::exception& e) {
    if (efface) {
      // Nothing of another record stays on show for this one.
      apercu_ = std::make_unique<ApercuEnregistrement>();
      PaintBoxAfficheSignal->Dessine(*apercu_);
    }
    return Texte(e.what());
  }
  PaintBoxAfficheSignal->Dessine(*apercu_);
  return {};
}

std::string TFAffichage_donnees_sismo::DocumentsFolder() const {
  QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (d.isEmpty()) d = QDir::homePath();
  if (!QDir().mkpath(d)) throw FileError("Cannot create the documents folder \"" + d.toStdString() + "\"");
  return QFile::encodeName(d).toStdString();
}

// Writes the table into a new workbook in the user's documents folder, named
// after the listed folder and the date, never over an earlier export, and
// opens it with the desktop's application for spreadsheets; the window's
// status says where it is, the message too when nothing opens it.
void TFAffichage_donnees_sismo::BtnexportdonneesClick() {
  std::string chemin;
  try {
    const std::string nom = std::filesystem::path(RepertoireEnregistrements).parent_path().filename().string();
    chemin = NewWorkbookPath(DocumentsFolder(), nom, QDate::currentDate().toString(Qt::ISODate).toStdString());
    CopyStringGridVersExcel(Table(), chemin);
  } catch (const std::exception& e) {
    if (!chemin.empty()) std::remove(chemin.c_str());
    dialogs_.Message(Texte(e.what()));
    return;
  }
  const QString fichier = QFile::decodeName(chemin.c_str());
  WorkbookStatus->setText("Workbook written to " + fichier);
  WorkbookStatus->setToolTip(fichier);
  WorkbookStatus->raise();
  WorkbookStatus->show();
  if (!dialogs_.OpenWorkbook(fichier))
    dialogs_.Message("No application could open the workbook. The table was written to " + fichier);
}

}  // namespace gvx
