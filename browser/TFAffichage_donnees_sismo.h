#pragma once
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QElapsedTimer>

#include "browser/Drives.h"
#include "browser/RecordTable.h"

class QFileSystemModel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;
class QWidget;

namespace gvx {

class PreviewBox;
class TextGrid;
struct ApercuEnregistrement;

// The record browser window: drives, folders, the record table and the
// preview. Shown modally by "Sismic Signal"; hands over the chosen record.
class TFAffichage_donnees_sismo : public QDialog {
  Q_OBJECT
 public:
  explicit TFAffichage_donnees_sismo(QWidget* parent = nullptr);
  ~TFAffichage_donnees_sismo() override;

  // Shows the window modally and returns when it closes. Afterwards
  // CheminEnregistrement() is the chosen record's full path, or empty when
  // the user closed the window without choosing one.
  void MontreModal();
  const std::string& CheminEnregistrement() const { return cheminEnregistrement_; }

  // The controls, at their design places.
  QWidget* Panel1;
  QPushButton* Liste_des_lecteurs;
  QListWidget* ListBox1;
  QTreeView* DirectoryOutline;
  QPushButton* Liste_des_tirs;
  QPushButton* Charger_tir;
  QPushButton* Btnexportdonnees;
  QWidget* Panel2;
  TextGrid* StringGrid;
  PreviewBox* PaintBoxAfficheSignal;
  // Progress of a long listing, over the bottom of the table, with its stop button.
  QWidget* Progression;
  QProgressBar* BarreProgression;
  QPushButton* BoutonArret;
  // The window's status after an export: where the workbook was written.
  QLabel* WorkbookStatus;

  // Folder of the rows in the table, always ending with "/".
  std::string RepertoireEnregistrements;

  // What the window asks of the user, behind functions a test can replace.
  struct Dialogs {
    // A message box with an OK button.
    std::function<void(const QString&)> Message;
    // Opens a written workbook; false when nothing could open it.
    std::function<bool(const QString&)> OpenWorkbook;
  };
  Dialogs& Interactions() { return dialogs_; }

  // Seams: where the mount table and the kernel's device tree are read, and
  // how long a listing runs before its progress is shown.
  std::string FichierMontages = "/proc/self/mounts";
  std::string RacineSys = "/sys";
  int DelaiProgressionMs = 300;

  // The user's documents folder, where workbooks are written (created when
  // missing). Raises FileError when it cannot be made.
  std::string DocumentsFolder() const;
  // The tree's current folder (the chosen mount point until a folder is chosen).
  std::string DossierCourant() const;
  // Makes `dossier` the tree's current folder without listing it.
  void ChoisitDossier(const std::string& dossier);
  // Roots the tree at a mount point, which becomes the current folder.
  void ChoisitLecteur(const std::string& pointMontage);
  // True while a listing runs.
  bool ListeEnCours() const { return enCours_; }
  // The rows of the table, titles first.
  const std::vector<TableRow>& Table() const;
  // The preview arrays of the last record previewed.
  const ApercuEnregistrement& Apercu() const { return *apercu_; }

 signals:
  // Rows listed so far and rows to list.
  void ProgressionListe(int fait, int total);
  // A listing ended (complete, interrupted or stopped by a file).
  void ListeTerminee();

 public slots:
  void FormShow();
  void Mise_a_jour_lecteurs();
  void Liste_des_lecteursClick();
  void ListBox1Click();
  void DirectoryOutlineMouseDown();
  void DirectoryOutlineClick();
  void DirectoryOutlineDblClick();
  void Liste_des_tirsClick();
  void Charger_tirClick();
  void StringGridClick();
  void BtnexportdonneesClick();
  // Interrupts the listing; the rows listed so far stay.
  void ArreteListe();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  std::string cheminEnregistrement_;

 private:
  void Place();
  // Previews the current row's record and gives why it cannot, if so; the
  // strip then keeps what it showed, or is cleared when `efface`.
  QString Previsualise(bool efface);
  // The mount point that holds `chemin`.
  std::string MountOf(const std::string& chemin) const;
  // Shows and lists the folder of the record `chemin`, its row current.
  void ShowRecordFolder(const std::string& chemin);
  void AttendTravail();
  void Travail(std::string dossier, uint64_t generation);
  void ReceiveBatch(uint64_t generation, std::shared_ptr<std::vector<TableRow>> lot, int fait, int total);
  void RecoitFin(uint64_t generation, const std::string& erreur);

  Dialogs dialogs_;
  QFileSystemModel* modeleDossiers_;
  std::vector<Lecteur> lecteurs_;
  std::string racine_;
  std::string dossierCourant_;
  std::string nomARetrouver_;  // the current record of a folder being listed again
  QTimer* messageApercu_;  // names a preview's failure after a double click's time
  QString erreurApercu_;
  bool largeursPosees_ = false;  // the columns' first widths are set
  std::string lastLoaded_;  // the loaded record at the last showing
  bool revealPending_ = false;      // the tree's current folder is still to be brought into view
  std::unique_ptr<ApercuEnregistrement> apercu_;

  std::thread travail_;
  std::atomic<bool> arret_{false};
  uint64_t generation_ = 0;
  bool enCours_ = false;
  QElapsedTimer chrono_;
};

}  // namespace gvx
