// Bad files through the analysis window's load: a refused file gives one
// message naming it and the cause and leaves no record loaded; a file whose
// header fields fall back to their defaults loads as it always did. Every
// command afterwards answers without crashing.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include <algorithm>
#include <filesystem>

#include "WindowFixture.h"
#include "browser/RecordTable.h"
#include "records/LoadDefaults.h"
#include "support/BadRecords.h"

namespace gvx::apptest {

namespace {

bool CanauxVides() {
  auto vide = [](const TableauSignalsismique& v) { return std::all_of(v.begin(), v.end(), [](int32_t x) { return x == 0; }); };
  return vide(Etat.VoieAcoustique) && vide(Etat.VoieRadiale) && vide(Etat.VoieVerticale) && vide(Etat.VoieTransverse);
}

// As an unprivileged user for file permissions, on this thread only (the load
// runs on it); root reads every file otherwise.
class LecteurSansDroits {
 public:
  LecteurSansDroits() : avant_(::geteuid() == 0 ? ::setfsuid(65534) : -1) {}
  ~LecteurSansDroits() {
    if (avant_ >= 0) ::setfsuid(static_cast<uid_t>(avant_));
  }

 private:
  int avant_;
};

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestedWindow> f;
  TFAnalyseGeovex& W() { return *f->w; }
  fs::path Dossier() const { return fs::path(f->dossier.path().toStdString()); }

  // Every menu command and both buttons, as a user trying each after a load.
  void ToutesLesCommandes() {
    for (QAction* a : {W().CourbeVitesseFrequenceMenu, W().FFT, W().Ponderation, W().Filtre, W().Acceleration,
                       W().Deplacement, W().Squencedetir1, W().Simulationdusignal, W().Recalagezero1})
      a->trigger();
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QTest::mouseClick(W().BtnSignalBrut, Qt::LeftButton);
    QTest::mouseClick(W().PaintBoxSignal, Qt::LeftButton, {}, QPoint(376, 100));
    for (const auto& m : f->messages) QVERIFY(!m.empty());
  }

 private slots:
  void init() {
    f = std::make_unique<TestedWindow>();
    // Open to the unprivileged reader of the permission case.
    fs::permissions(Dossier(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
  }
  void cleanup() { f.reset(); }

  void fichiers_data() {
    QTest::addColumn<int>("index");
    const auto cas = gvxtest::CasIncorrects();
    for (size_t i = 0; i < cas.size(); ++i) QTest::newRow(cas[i].nom) << static_cast<int>(i);
  }
  void fichiers() {
    QFETCH(int, index);
    const gvxtest::CasIncorrect c = gvxtest::CasIncorrects()[static_cast<size_t>(index)];
    // A record with an analysis before: what a refused load must not leave behind.
    f->Charge(f->Exemple());
    W().FFT->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});

    f->choixSequence = f->Exemple("sequence.txt");
    const fs::path chemin = Dossier() / (std::string(c.nom) + ".gvx");
    c.cree(chemin);
    const auto fichiers = f->Fichiers();
    {
      LecteurSansDroits lecteur;
      f->Charge(chemin.string());
    }
    if (c.fenetre == gvxtest::Fenetre::Refuse) {
      QCOMPARE(f->messages.size(), size_t{1});
      const std::string& m = f->messages[0];
      QVERIFY2(m.find(chemin.filename().string()) != std::string::npos, m.c_str());
      for (const auto& cause : c.cause) QVERIFY2(m.find(cause) != std::string::npos, (cause + " | " + m).c_str());
      QVERIFY(!Etat.SignalCharge);
      QVERIFY(!Etat.FFTCalculee);
      QVERIFY(CanauxVides());
    } else {
      if (!c.refusVues.empty()) {
        QCOMPARE(f->messages.size(), size_t{1});
        QVERIFY2(f->messages[0].find(c.refusVues) != std::string::npos, f->messages[0].c_str());
      } else if (c.statut != 0 && c.tolere) {
        // Loaded as it reads, then named with what fell back, as gvx names it.
        QCOMPARE(f->messages, std::vector<std::string>{FallbackRefusal(chemin.string(), Etat.DefautsEnTete, true)});
        for (const auto& cause : c.cause)
          QVERIFY2(f->messages[0].find(cause) != std::string::npos, (cause + " | " + f->messages[0]).c_str());
      } else {
        QVERIFY2(f->messages.empty(), f->messages.empty() ? "" : f->messages[0].c_str());
      }
      QVERIFY(Etat.SignalCharge);
      QCOMPARE(Etat.CheminEnregistrement, chemin.string());
      QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
      // What gvx refuses is named for it, while the window loads it as before.
      QCOMPARE(Etat.DefautsEnTete.empty(), c.statut == 0 || !c.tolere);
    }
    ToutesLesCommandes();
    if (c.fenetre == gvxtest::Fenetre::Refuse) {
      for (const auto& m : f->messages)
        if (&m != &f->messages[0])
          QVERIFY2(m.find("not loaded") != std::string::npos || m.find("has no samples") != std::string::npos,
                   m.c_str());
      QCOMPARE(f->Fichiers(), fichiers);
    }
  }

  // A bad firing sequence: its message, and the simulation derives nothing from it.
  void sequences_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("cause");
    QString cinqMille = "Hole;Time\r\n";
    for (int i = 0; i < 5000; ++i) cinqMille += QString("%1;%2\r\n").arg(i + 1).arg(i * 10);
    QTest::newRow("five thousand times") << cinqMille << "holds more than 999 firing times";
  }
  void sequences() {
    QFETCH(QString, texte);
    QFETCH(QString, cause);
    f->Charge(f->Exemple("single_charge_1024hz.gvx"));
    f->choixSequence = f->Ecrit("tir.txt", texte.toStdString());
    W().Squencedetir1->trigger();
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("tir.txt") != std::string::npos, f->messages[0].c_str());
    QVERIFY2(f->messages[0].find(cause.toStdString()) != std::string::npos, f->messages[0].c_str());
    QCOMPARE(Etat.TempsDeDepart[0], -1);
    QVERIFY(!Etat.SequenceChargee);
    const auto fichiers = f->Fichiers();
    W().Simulationdusignal->trigger();
    QCOMPARE(f->messages.size(), size_t{2});
    QCOMPARE(f->messages[1], std::string("Sismic Signal or Blasting Sequence not loaded"));
    QCOMPARE(f->Fichiers(), fichiers);
    QVERIFY(std::all_of(Etat.VoieSimuleeRadiale.begin(), Etat.VoieSimuleeRadiale.end(), [](int32_t v) { return v == 0; }));
  }

  // A negative time ends the firing list, silently: the times before it are
  // simulated, those after it are not.
  void sequenceEndedByANegativeTime() {
    f->Charge(f->Exemple("single_charge_1024hz.gvx"));
    f->choixSequence = f->Ecrit("tir.txt", "Hole;Time\r\n1;0\r\n2;40\r\n3;-1\r\n4;80\r\n");
    W().Squencedetir1->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(std::vector<int32_t>(Etat.TempsDeDepart.begin(), Etat.TempsDeDepart.begin() + 4),
             (std::vector<int32_t>{0, 40, -1, -1}));
    W().Simulationdusignal->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});
    QVERIFY(Etat.SimulationCalculee);
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSimulee});
  }

  // Odd filter bands typed in the boxes: drawn, never a crash.
  void bandesDeFiltre_data() {
    QTest::addColumn<QString>("bas");
    QTest::addColumn<QString>("haut");
    QTest::newRow("30 1") << "30" << "1";
    QTest::newRow("0 0") << "0" << "0";
    QTest::newRow("-5 99999") << "-5" << "99999";
  }
  void bandesDeFiltre() {
    QFETCH(QString, bas);
    QFETCH(QString, haut);
    f->Charge(f->Exemple());
    W().Panel4->EdtFinf->setText(bas);
    W().Panel4->EdtFsup->setText(haut);
    W().Filtre->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, int32_t{VueFiltree});
    QCOMPARE(W().PaintBoxSignal->Image(), Reference(VueFiltree, f->Textes(), W().PaintBoxSignal->size()));
    const std::string fichier = "quarry_blast_1024hzfiltre" + bas.toStdString() + haut.toStdString() + "Hz.gvx";
    const auto noms = f->Fichiers();
    QVERIFY(std::find(noms.begin(), noms.end(), fichier) != noms.end());
  }

  // A record listed by the browser, then removed or cut before it is loaded.
  void apresLaListe_data() {
    QTest::addColumn<QString>("changement");
    for (const char* c : {"removed", "half", "zero"}) QTest::newRow(c) << c;
  }
  void apresLaListe() {
    QFETCH(QString, changement);
    const std::string texte = gvxtest::Texte({});
    const fs::path chemin = Dossier() / "listed.gvx";
    gvxtest::EcritOctets(chemin, texte);
    const auto table = FolderTable(Dossier().string());
    QCOMPARE(table.size(), size_t{2});
    QCOMPARE(table[1][0], std::string("listed.gvx"));

    f->choixSequence = f->Exemple("sequence.txt");
    f->Charge(f->Exemple());
    W().Ponderation->trigger();
    const Snapshot avant = Snapshot::De(*f);
    if (changement == "removed") fs::remove(chemin);
    if (changement == "half") fs::resize_file(chemin, texte.size() / 2);
    if (changement == "zero") fs::resize_file(chemin, 0);
    f->Charge(chemin.string());

    if (changement == "removed") {
      // A failed load: its message, no record, the channels cleared, the panel and view as they were.
      QCOMPARE(f->messages.size(), size_t{1});
      QVERIFY2(f->messages[0].find("listed.gvx\": No such file or directory") != std::string::npos,
               f->messages[0].c_str());
      QVERIFY(!Etat.SignalCharge && !Etat.PonderationCalculee);
      QVERIFY(CanauxVides());
      const Snapshot apres = Snapshot::De(*f);
      QCOMPARE(apres.panneau, avant.panneau);
      QCOMPARE(apres.image, avant.image);
    } else {
      // Loaded as it always was: missing samples (or fields) read as zeros;
      // then the message gvx gives when it refuses such a file.
      QVERIFY(!Etat.DefautsEnTete.empty());
      QCOMPARE(f->messages, std::vector<std::string>{FallbackRefusal(chemin.string(), Etat.DefautsEnTete, true)});
      QVERIFY(Etat.SignalCharge && !Etat.PonderationCalculee);
      if (changement == "half") {
        QCOMPARE(Etat.NombreEchantillons, 2048);
        QVERIFY2(Etat.DefautsEnTete.find("2048 announced, the file holds 10") != std::string::npos,
                 Etat.DefautsEnTete.c_str());
        QCOMPARE(Etat.VoieRadiale[2047], 0);
      }
    }
    ToutesLesCommandes();
  }
};

}  // namespace gvx::apptest

QObject* NewBadInputTest() { return new gvx::apptest::BadInputTest; }

#include "test_bad_input.moc"
