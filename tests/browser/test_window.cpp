// The browser window driven offscreen: layout, listing, freshness, hand-over,
// preview, export and drives.
#ifdef GVX_HAVE_BROWSER_WINDOW
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BrowserTestSupport.h"
#include "browser/PreviewBox.h"
#include "browser/TFAffichage_donnees_sismo.h"
#include "browser/TextGrid.h"
#include "common/DecimalSeparator.h"
#include "records/AnalysisState.h"

using namespace gvx;
namespace fs = std::filesystem;

namespace {

// The application lives from the first window test to the end of the run and
// is then destroyed, so that Qt releases what it holds (leak checks).
class ApplicationQt : public ::testing::Environment {
 public:
  void TearDown() override { app_.reset(); }
  static void Demarre() {
    static int argc = 1;
    static char nom[] = "browser_tests";
    static char* argv[] = {nom, nullptr};
    if (!app_) app_ = std::make_unique<QApplication>(argc, argv);
  }

 private:
  static inline std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new ApplicationQt);

void Application() { ApplicationQt::Demarre(); }

// A record of `n` samples whose radial channel is a ramp.
std::vector<std::string> Signal(int n, const std::string& identification = "7,25,18,14,32,12,5") {
  std::vector<std::string> echantillons;
  for (int i = 0; i < n; ++i) echantillons.push_back("5," + std::to_string(i % 50) + ",-3,2");
  return test::Enregistrement(identification, "200,1000,500,300", "237,120,80,95", "0.0625", echantillons);
}

bool NonBlanche(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

class BrowserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    SetDecimalSeparator('.');
    ReinitialiseEtat();  // no loaded record left by another test
    // The user's documents folder, where workbooks go, inside the test's folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ancienneConfig_ = config ? std::optional<std::string>(config) : std::nullopt;
    documents_ = (dossier_.path() / "documents").string();
    dossier_.Write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents_ + "\"\n");
    setenv("XDG_CONFIG_HOME", (dossier_.path() / "config").c_str(), 1);
    ancien_ = QDir::currentPath();
    a_ = (dossier_.path() / "a").string();
    b_ = (dossier_.path() / "b").string();
    dossier_.Write("a/one.gvx", Signal(400));
    dossier_.Write("a/two.gvx", Signal(10, "7,25,18,14,32,13,120"));
    dossier_.Write("b/three.gvx", Signal(300));
    w_ = std::make_unique<TFAffichage_donnees_sismo>();
    w_->Interactions().Message = [this](const QString& m) { messages_.push_back(m.toStdString()); };
    w_->Interactions().OpenWorkbook = [this](const QString& chemin) {
      ouverts_.push_back(chemin.toStdString());
      return ouvre_;
    };
    w_->ChoisitLecteur(dossier_.path().string());
  }
  void TearDown() override {
    w_.reset();
    QDir::setCurrent(ancien_);
    if (ancienneConfig_)
      setenv("XDG_CONFIG_HOME", ancienneConfig_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  // Lists the tree's current folder as a mouse press does, and waits for the end.
  void Liste() {
    QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
    w_->DirectoryOutlineMouseDown();
    if (w_->ListeEnCours()) {
      ASSERT_TRUE(fin.wait(20000));
    }
  }

  void ChoisitLigne(int ligne) { w_->StringGrid->setCurrentIndex(w_->StringGrid->Model()->index(ligne, 0)); }

  test::TempFolder dossier_;
  std::string a_, b_, documents_;
  std::optional<std::string> ancienneConfig_;
  QString ancien_;
  std::unique_ptr<TFAffichage_donnees_sismo> w_;
  std::vector<std::string> messages_, ouverts_;
  bool ouvre_ = true;
};

}  // namespace

TEST_F(BrowserWindow, ControlsAtTheirPlaces) {
  w_->show();
  EXPECT_EQ(w_->windowTitle(), "Affichage des enregistrements gvx");
  EXPECT_EQ(w_->size(), QSize(934, 675));
  struct Bouton {
    QPushButton* b;
    const char* texte;
    QRect place;
  };
  for (const auto& b : {Bouton{w_->Liste_des_lecteurs, "Update Drive List", {15, 5, 209, 25}},
                        Bouton{w_->Liste_des_tirs, "Update records List", {15, 578, 201, 25}},
                        Bouton{w_->Charger_tir, "Show and analyse a record", {15, 609, 201, 25}},
                        Bouton{w_->Btnexportdonnees, "Export datas on excell", {15, 640, 201, 25}}}) {
    EXPECT_EQ(b.b->text(), b.texte);
    EXPECT_EQ(b.b->geometry(), b.place) << b.texte;
  }
  EXPECT_EQ(w_->ListBox1->geometry(), QRect(15, 35, 209, 154));
  EXPECT_EQ(w_->DirectoryOutline->geometry(), QRect(15, 195, 209, 377));
  EXPECT_EQ(w_->Panel1->geometry(), QRect(0, 0, 250, 675));
  EXPECT_EQ(w_->Panel2->geometry(), QRect(250, 0, 684, 675));
  EXPECT_EQ(w_->StringGrid->geometry(), QRect(1, 1, 682, 473));
  EXPECT_EQ(w_->PaintBoxAfficheSignal->geometry(), QRect(1, 474, 682, 200));

  // Each column at least its first width and wide enough for its whole
  // title ("Equipment Number" is not cut to "Equip…").
  const int largeurs[] = {100, 50, 50, 80, 80, 50, 50, 50, 50, 50, 50, 50, 50, 50};
  for (int c = 0; c < 14; ++c) EXPECT_GE(w_->StringGrid->columnWidth(c), largeurs[c]) << c;
  EXPECT_GT(w_->StringGrid->columnWidth(1), 50);
  EXPECT_EQ(w_->StringGrid->columnWidth(13), 50);
  // A column the user widened keeps its width for the session.
  w_->StringGrid->setColumnWidth(3, 300);
  w_->hide();
  w_->show();
  EXPECT_EQ(w_->StringGrid->columnWidth(3), 300);
  EXPECT_EQ(w_->StringGrid->verticalHeader()->defaultSectionSize(), 20);
  EXPECT_EQ(w_->StringGrid->font().family(), "Arial");
  EXPECT_EQ(w_->StringGrid->font().pointSize(), 8);
  EXPECT_EQ(w_->Table().size(), 1u);  // one empty row at start
  w_->ChoisitDossier(a_);
  Liste();
  for (int c = 0; c < 14; ++c) EXPECT_EQ(w_->StringGrid->TitleTooltip(c), "") << c;
}

// The first column stays in place when the table scrolls sideways.
TEST_F(BrowserWindow, FirstColumnStaysInPlace) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  const QRect avant = w_->StringGrid->ColonneFixe()->geometry();
  w_->StringGrid->horizontalScrollBar()->setValue(w_->StringGrid->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_GT(w_->StringGrid->horizontalScrollBar()->maximum(), 0);
  EXPECT_LT(w_->StringGrid->columnViewportPosition(0), 0);  // column 0 of the table scrolled away
  EXPECT_EQ(w_->StringGrid->ColonneFixe()->geometry(), avant);
  EXPECT_TRUE(w_->StringGrid->ColonneFixe()->isVisible());
  EXPECT_EQ(avant.width(), 100);
  EXPECT_EQ(w_->StringGrid->ColonneFixe()->model()->index(1, 0).data().toString(), "one.gvx");
}

// The tree's folder listed, titles first; the folder becomes the working folder.
TEST_F(BrowserWindow, ListsTheCurrentFolder) {
  w_->ChoisitDossier(a_);
  EXPECT_EQ(QDir::currentPath().toStdString(), fs::canonical(a_).string());
  Liste();
  EXPECT_EQ(w_->RepertoireEnregistrements, a_ + "/");
  EXPECT_EQ(w_->Table(), FolderTable(a_));
  EXPECT_TRUE(messages_.empty());

  // Listed again, the folder keeps the current record.
  ChoisitLigne(2);
  w_->Liste_des_tirsClick();
  Liste();
  EXPECT_EQ(w_->StringGrid->LigneCourante(), 2);

  // A link loop under the tree: its folders list like any other.
  fs::create_directory_symlink(a_, a_ + "/loop");
  const std::string boucle = a_ + "/loop/loop/loop";
  w_->ChoisitDossier(boucle);
  EXPECT_EQ(w_->DossierCourant(), boucle);
  Liste();
  EXPECT_EQ(w_->RepertoireEnregistrements, boucle + "/");
  EXPECT_EQ(w_->Table(), FolderTable(a_));
  EXPECT_TRUE(messages_.empty());
}

// A stale list: message, rebuilt for the new folder, nothing handed over.
TEST_F(BrowserWindow, FreshnessCheck) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  w_->ChoisitDossier(b_);  // the tree moved with no list event
  ChoisitLigne(1);
  QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
  w_->Charger_tirClick();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "The current directory has not been updated : select once again the record to analyse");
  if (w_->ListeEnCours()) {
    ASSERT_TRUE(fin.wait(20000));
  }
  EXPECT_EQ(w_->RepertoireEnregistrements, b_ + "/");
  EXPECT_EQ(w_->Table(), FolderTable(b_));
  EXPECT_TRUE(w_->isVisible());
  EXPECT_EQ(w_->CheminEnregistrement(), "");

  // The preview of a stale list draws nothing and says nothing.
  w_->ChoisitDossier(a_);
  ChoisitLigne(1);
  w_->StringGridClick();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(w_->PaintBoxAfficheSignal->Image().isNull());
}

// "Show and analyse a record" hands the path over and closes; the title row is no record.
TEST_F(BrowserWindow, HandOver) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  ChoisitLigne(0);
  QTest::mouseClick(w_->Charger_tir, Qt::LeftButton);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(w_->CheminEnregistrement(), "");
  EXPECT_TRUE(w_->isVisible());

  ChoisitLigne(2);
  QTest::mouseClick(w_->Charger_tir, Qt::LeftButton);
  EXPECT_EQ(w_->CheminEnregistrement(), a_ + "/two.gvx");
  EXPECT_FALSE(w_->isVisible());
}

// Shown modally: the path emptied at each showing, the table and folder kept;
// the close control hands nothing over.
TEST_F(BrowserWindow, ModalShowingsKeepTheTable) {
  w_->ChoisitDossier(a_);
  Liste();
  QTimer::singleShot(0, w_.get(), [this] {
    ChoisitLigne(1);
    w_->Charger_tirClick();
  });
  w_->MontreModal();
  EXPECT_EQ(w_->CheminEnregistrement(), a_ + "/one.gvx");

  QTimer::singleShot(0, w_.get(), [this] { w_->close(); });
  w_->MontreModal();
  EXPECT_EQ(w_->CheminEnregistrement(), "");
  EXPECT_EQ(w_->Table(), FolderTable(a_));
  EXPECT_EQ(w_->RepertoireEnregistrements, a_ + "/");
  EXPECT_EQ(w_->DossierCourant(), a_);
}

// A click on a record row previews it without touching the analysis state;
// the picture survives being covered; a record that cannot be read keeps it.
TEST_F(BrowserWindow, Preview) {
  ReinitialiseEtat();
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  ChoisitLigne(1);
  QTest::mouseClick(w_->StringGrid->ColonneFixe()->viewport(), Qt::LeftButton, {},
                    w_->StringGrid->visualRect(w_->StringGrid->Model()->index(1, 0)).center());
  EXPECT_EQ(w_->Apercu().NombreEchantillonsApercu, 400);
  EXPECT_EQ(w_->Apercu().ApercuRadiale[49], 49);
  EXPECT_EQ(Etat.NombreEchantillons, 0);
  const QImage dessin = w_->PaintBoxAfficheSignal->Image();
  ASSERT_EQ(dessin.size(), QSize(682, 200));
  EXPECT_TRUE(NonBlanche(dessin));
  // Drawn at W = 682: the radial base line at y = 75 runs to the strip's edge.
  int noirs = 0;
  for (int x = 30; x < 682; ++x) noirs += dessin.pixel(x, 75) == qRgb(0, 0, 0);
  EXPECT_GT(noirs, 400);
  EXPECT_EQ(dessin.pixel(681, 75), qRgb(0, 0, 0));
  EXPECT_EQ(w_->PaintBoxAfficheSignal->grab().toImage().convertToFormat(QImage::Format_RGB32), dessin);

  fs::remove(a_ + "/two.gvx");
  ChoisitLigne(2);
  w_->StringGridClick();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("two.gvx"), std::string::npos);
  EXPECT_EQ(w_->PaintBoxAfficheSignal->Image(), dessin);

  ChoisitLigne(0);  // the title row: nothing
  w_->StringGridClick();
  EXPECT_EQ(messages_.size(), 1u);
}

// A large folder: progress shown while it is listed, rows arriving in batches,
// and the rows listed so far kept when the user stops it.
TEST_F(BrowserWindow, ProgressOnALargeFolder) {
  const auto enr = Signal(4);
  for (int i = 0; i < 3000; ++i) {
    char nom[32];
    std::snprintf(nom, sizeof nom, "big/r%05d.gvx", i);
    dossier_.Write(nom, enr);
  }
  const std::string grand = (dossier_.path() / "big").string();
  w_->show();
  w_->DelaiProgressionMs = 0;
  w_->ChoisitDossier(grand);
  std::vector<int> faits;
  bool barreVue = false;
  QObject::connect(w_.get(), &TFAffichage_donnees_sismo::ProgressionListe, [&](int fait, int total) {
    EXPECT_EQ(total, 3000);
    faits.push_back(fait);
    barreVue = barreVue || w_->Progression->isVisible();
    EXPECT_EQ(static_cast<int>(w_->Table().size()), fait + 1);
  });
  Liste();
  ASSERT_FALSE(faits.empty());
  EXPECT_EQ(faits.back(), 3000);
  EXPECT_TRUE(std::is_sorted(faits.begin(), faits.end()));
  EXPECT_GT(faits.size(), 1u);
  EXPECT_TRUE(barreVue);
  EXPECT_FALSE(w_->Progression->isVisible());
  EXPECT_EQ(w_->Table().size(), 3001u);
  EXPECT_EQ(w_->Table()[3000][0], "r02999.gvx");

  // Stopped after the first batch: the rows so far stay.
  QObject::disconnect(w_.get(), &TFAffichage_donnees_sismo::ProgressionListe, nullptr, nullptr);
  QObject::connect(w_.get(), &TFAffichage_donnees_sismo::ProgressionListe, w_.get(),
                   [this] { w_->BoutonArret->click(); });
  QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
  w_->Liste_des_tirsClick();
  ASSERT_TRUE(fin.wait(20000));
  const size_t lignes = w_->Table().size();
  EXPECT_GT(lignes, 1u);
  EXPECT_LT(lignes, 3001u);
  const auto complete = FolderTable(grand);
  for (size_t i = 1; i < lignes; ++i) EXPECT_EQ(w_->Table()[i], complete[i]);
}

// A folder that cannot be read, and a record that cannot: a message; the
// rows listed before it stay, the last holding only its name.
TEST_F(BrowserWindow, FailuresWhileListing) {
  w_->ChoisitDossier(a_);
  fs::create_symlink("/proc/self/mem", a_ + "/one.gvx.broken.gvx");
  Liste();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("one.gvx.broken.gvx"), std::string::npos);
  ASSERT_EQ(w_->Table().size(), 3u);
  EXPECT_EQ(w_->Table()[1][0], "one.gvx");
  EXPECT_EQ(w_->Table()[2], NameOnlyRow("one.gvx.broken.gvx"));

  fs::remove_all(b_);
  w_->ChoisitLecteur(b_);
  Liste();
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_NE(messages_[1].find("Cannot read the folder"), std::string::npos);
  EXPECT_EQ(w_->Table().size(), 1u);
}

// The table exported to a workbook opened by the desktop; when nothing opens
// it, the message gives its path.
TEST_F(BrowserWindow, Export) {
  w_->ChoisitDossier(a_);
  Liste();
  w_->BtnexportdonneesClick();
  ASSERT_EQ(ouverts_.size(), 1u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(fs::path(ouverts_[0]).extension(), ".xlsx");
  EXPECT_GT(fs::file_size(ouverts_[0]), 1000u);
  if (test::PythonAvec("openpyxl")) {
    const auto r = gvxtest::RunProgram(
        std::string(test::kPython) +
            " -c 'import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1]).active; "
            "print(ws.dimensions, ws.cell(1, 1).value, ws.cell(3, 1).value, ws.cell(3, 6).value)'",
        {ouverts_[0]}, dossier_.path());
    EXPECT_EQ(r.out, "A1:N3 File Name two.gvx 14 kPa\n") << r.err;
  }
  ouvre_ = false;
  w_->BtnexportdonneesClick();
  ASSERT_EQ(ouverts_.size(), 2u);
  EXPECT_NE(ouverts_[1], ouverts_[0]);  // a new name each time
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(ouverts_[1]), std::string::npos);
  for (const auto& f : ouverts_) fs::remove(f);
}

// Drives from the mount table; a mount that is not ready is reported and
// changes nothing.
TEST_F(BrowserWindow, Drives) {
  const std::string table = "proc /proc proc rw 0 0\n"
                            "/dev/vda " + dossier_.path().string() + " ext4 rw 0 0\n"
                            "/dev/sr0 " + (dossier_.path() / "cdrom").string() + " iso9660 ro 0 0\n"
                            "/dev/vda " + dossier_.path().string() + "/a/one.gvx ext4 rw 0 0\n";
  w_->FichierMontages = dossier_.Write("mounts", table);
  w_->RacineSys = (dossier_.path() / "sys").string();
  QTest::mouseClick(w_->Liste_des_lecteurs, Qt::LeftButton);
  ASSERT_EQ(w_->ListBox1->count(), 2);  // the file mounted over a file is no drive
  EXPECT_EQ(w_->ListBox1->item(0)->text().toStdString(), dossier_.path().string() + " Fixed Drive");
  EXPECT_EQ(w_->ListBox1->item(1)->text().toStdString(), (dossier_.path() / "cdrom").string() + " CD-ROM Drive");

  w_->ChoisitDossier(a_);
  Liste();
  w_->ListBox1->setCurrentRow(1);
  w_->ListBox1Click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("No such file or directory"), std::string::npos);
  EXPECT_EQ(w_->DossierCourant(), a_);
  EXPECT_EQ(w_->Table(), FolderTable(a_));

  w_->ListBox1->setCurrentRow(0);
  w_->ListBox1Click();
  EXPECT_EQ(w_->DossierCourant(), dossier_.path().string());
  EXPECT_EQ(w_->Table(), FolderTable(a_));  // choosing a drive does not rebuild the table
}
// The workbook goes to the user's documents folder under the listed folder's
// name and the date; a second export keeps the first; the status says where.
TEST_F(BrowserWindow, WorkbookInTheDocumentsFolder) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  w_->BtnexportdonneesClick();
  w_->BtnexportdonneesClick();
  const std::vector<std::string> attendus = {documents_ + "/a-" + date + ".xlsx",
                                             documents_ + "/a-" + date + "-2.xlsx"};
  EXPECT_EQ(ouverts_, attendus);
  for (const auto& f : attendus) EXPECT_GT(fs::file_size(f), 1000u) << f;
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(w_->WorkbookStatus->isVisible());
  EXPECT_EQ(w_->WorkbookStatus->text().toStdString(), "Workbook written to " + attendus[1]);

  // Nothing opens it: the message names it. A new listing clears the status.
  ouvre_ = false;
  w_->BtnexportdonneesClick();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "No application could open the workbook. The table was written to " + documents_ + "/a-" +
                              date + "-3.xlsx");
  w_->Liste_des_tirsClick();
  EXPECT_FALSE(w_->WorkbookStatus->isVisible());
}

// The titles stay in view as a fixed row when the table scrolls down; a title
// and a file name cut by their column show whole in a tooltip; the File Name
// column is widened by dragging its edge.
TEST_F(BrowserWindow, TitleRowTooltipsAndWiderNames) {
  const std::string nom = "north_quarry_2026-12-14_blast_017_filtre_1_30Hz.gvx";
  for (int i = 0; i < 40; ++i) dossier_.Write("many/" + std::to_string(100 + i) + nom, Signal(4));
  w_->show();
  w_->ChoisitDossier((dossier_.path() / "many").string());
  Liste();
  TextGrid* g = w_->StringGrid;
  QHeaderView* titres = g->horizontalHeader();
  QHeaderView* coin = g->ColonneFixe()->horizontalHeader();
  ASSERT_TRUE(titres->isVisible());
  ASSERT_TRUE(coin->isVisible());
  EXPECT_EQ(titres->height(), 20);
  EXPECT_TRUE(g->isRowHidden(0));  // the titles are the fixed row, not a row that scrolls away
  EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), "File Name");
  EXPECT_EQ(g->model()->headerData(13, Qt::Horizontal).toString(), "F vert");

  const QRect avant = titres->geometry(), coinAvant = g->ColonneFixe()->geometry();
  // The scroll range follows the rows once the view has laid them out.
  QTRY_VERIFY(g->verticalScrollBar()->maximum() > 0);
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_LT(g->rowViewportPosition(1), 0);  // the first record scrolled away
  EXPECT_EQ(titres->geometry().topLeft(), avant.topLeft());  // narrower only by the scroll bar now shown
  EXPECT_EQ(titres->height(), 20);
  EXPECT_TRUE(titres->isVisible());
  EXPECT_EQ(g->ColonneFixe()->geometry(), coinAvant);
  EXPECT_EQ(coin->mapTo(g, QPoint(0, 0)).y(), titres->mapTo(g, QPoint(0, 0)).y());

  struct Cas {
    int colonne;
    QString titre;  // tooltip of the title, empty when it fits
  };
  // Every title fits its first width; one its column cuts shows whole in the tooltip.
  g->setColumnWidth(2, 40);
  for (const Cas& c : {Cas{1, ""}, Cas{2, "Record Number"}, Cas{3, ""}, Cas{9, ""}})
    EXPECT_EQ(g->TitleTooltip(c.colonne), c.titre) << c.colonne;
  const QModelIndex cellule = g->model()->index(1, 0);
  EXPECT_EQ(g->CellTooltip(cellule).toStdString(), "100" + nom);
  EXPECT_EQ(g->CellTooltip(g->model()->index(1, 3)), "");  // the date fits

  // A real tooltip event over the name in the fixed column.
  g->scrollToTop();
  QApplication::processEvents();
  QWidget* vue = g->ColonneFixe()->viewport();
  const QPoint p = g->ColonneFixe()->visualRect(cellule).center();
  QHelpEvent aide(QEvent::ToolTip, p, vue->mapToGlobal(p));
  QApplication::sendEvent(vue, &aide);
  EXPECT_EQ(QToolTip::text().toStdString(), "100" + nom);
  QToolTip::hideText();

  // The edge of the File Name title dragged to the right.
  auto souris = [&](QEvent::Type type, int x, Qt::MouseButtons boutons) {
    const QPoint q(x, 10);
    QMouseEvent e(type, q, coin->viewport()->mapToGlobal(q), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  boutons, Qt::NoModifier);
    QApplication::sendEvent(coin->viewport(), &e);
  };
  souris(QEvent::MouseButtonPress, 98, Qt::LeftButton);
  souris(QEvent::MouseMove, 200, Qt::LeftButton);
  souris(QEvent::MouseMove, 298, Qt::LeftButton);
  souris(QEvent::MouseButtonRelease, 298, Qt::NoButton);
  EXPECT_EQ(g->columnWidth(0), 300);
  EXPECT_EQ(g->ColonneFixe()->width(), 300);
  EXPECT_EQ(g->ColonneFixe()->columnWidth(0), 300);
}

// A double click on a record row hands it over as "Show and analyse a record" does.
TEST_F(BrowserWindow, DoubleClickHandsTheRecordOver) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  QTableView* fixe = w_->StringGrid->ColonneFixe();
  // As a desktop delivers it: press, release, double click, release.
  const QPoint p = fixe->visualRect(fixe->model()->index(2, 0)).center();
  QTest::mouseClick(fixe->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(fixe->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(fixe->viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(w_->CheminEnregistrement(), a_ + "/two.gvx");
  EXPECT_FALSE(w_->isVisible());
  EXPECT_TRUE(messages_.empty());
}

// A record the preview cannot read (its sample count does not convert): a
// double click on its row still hands it over, and the preview's message is
// not shown; a single click names it once a double click's time has passed.
TEST_F(BrowserWindow, DoubleClickHandsADamagedRecordOver) {
  std::vector<std::string> lignes = test::HeaderLines("7,25,18,14,32,12,5", "0,0,1024,x12", "0.0625");
  lignes.push_back("5,1,-3,2");
  dossier_.Write("a/zz_damaged.gvx", lignes);
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  ASSERT_EQ(w_->Table().size(), 4u);
  QTableView* fixe = w_->StringGrid->ColonneFixe();
  const QPoint p = fixe->visualRect(fixe->model()->index(3, 0)).center();
  QTest::mouseClick(fixe->viewport(), Qt::LeftButton, {}, p);
  EXPECT_TRUE(messages_.empty());
  // The message waits for a double click's time; a loaded machine may take longer to deliver it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty(); }, 10 * QApplication::doubleClickInterval()));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("zz_damaged.gvx"), std::string::npos);

  messages_.clear();
  QTest::mouseClick(fixe->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseDClick(fixe->viewport(), Qt::LeftButton, {}, p);
  QTest::mouseRelease(fixe->viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(w_->CheminEnregistrement(), a_ + "/zz_damaged.gvx");
  EXPECT_FALSE(w_->isVisible());
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  EXPECT_TRUE(messages_.empty());
}

// Moving through the tree with the keyboard lists each folder reached.
TEST_F(BrowserWindow, KeyboardMoveListsTheFolder) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  QTreeView* arbre = w_->DirectoryOutline;
  arbre->setFocus();
  QTRY_VERIFY(arbre->indexBelow(arbre->currentIndex()).isValid());
  const auto* modele = static_cast<const QFileSystemModel*>(arbre->model());
  const std::string suivant = modele->filePath(arbre->indexBelow(arbre->currentIndex())).toStdString();
  ASSERT_EQ(suivant, b_);
  QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
  QTest::keyClick(arbre, Qt::Key_Down);
  EXPECT_EQ(w_->DossierCourant(), b_);
  if (w_->ListeEnCours()) {
    ASSERT_TRUE(fin.wait(20000));
  }
  EXPECT_EQ(w_->RepertoireEnregistrements, b_ + "/");
  EXPECT_EQ(w_->Table(), FolderTable(b_));
  // Hands over without a freshness message.
  ChoisitLigne(1);
  w_->Charger_tirClick();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(w_->CheminEnregistrement(), b_ + "/three.gvx");
}

// Opened after a record was loaded, the browser shows that record's folder
// listed, the record current; with no new load it keeps where the user left it.
TEST_F(BrowserWindow, OpensOnTheLoadedRecordsFolder) {
  w_->ChoisitDossier(a_);
  Liste();
  Etat.CheminEnregistrement = b_ + "/three.gvx";
  QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
  w_->show();
  EXPECT_EQ(w_->DossierCourant(), b_);
  if (w_->ListeEnCours()) {
    ASSERT_TRUE(fin.wait(20000));
  }
  EXPECT_EQ(w_->RepertoireEnregistrements, b_ + "/");
  EXPECT_EQ(w_->Table(), FolderTable(b_));
  EXPECT_EQ(w_->StringGrid->LigneCourante(), 1);

  w_->ChoisitDossier(a_);
  Liste();
  w_->hide();
  w_->show();
  EXPECT_EQ(w_->DossierCourant(), a_);
  EXPECT_EQ(w_->RepertoireEnregistrements, a_ + "/");
}
// A record handed over from elsewhere (the site-law window loads one): the
// browser, opened again, selects its row and previews that record, not the
// one previewed before.
TEST_F(BrowserWindow, PreviewFollowsTheSelectionAfterAHandOver) {
  w_->show();
  w_->ChoisitDossier(a_);
  Liste();
  ChoisitLigne(1);
  w_->StringGridClick();
  ASSERT_EQ(w_->Apercu().NombreEchantillonsApercu, 400);  // one.gvx
  const QImage avant = w_->PaintBoxAfficheSignal->Image();
  w_->hide();

  Etat.CheminEnregistrement = b_ + "/three.gvx";
  QSignalSpy fin(w_.get(), &TFAffichage_donnees_sismo::ListeTerminee);
  w_->show();
  if (w_->ListeEnCours()) {
    ASSERT_TRUE(fin.wait(20000));
  }
  EXPECT_EQ(w_->StringGrid->LigneCourante(), 1);
  EXPECT_EQ(w_->Apercu().NombreEchantillonsApercu, 300);
  EXPECT_TRUE(NonBlanche(w_->PaintBoxAfficheSignal->Image()));
  EXPECT_NE(w_->PaintBoxAfficheSignal->Image(), avant);
  EXPECT_TRUE(messages_.empty());
}
#endif
