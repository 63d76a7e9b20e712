// The analysis window: layout, the load, every command through its menu item
// or button, the kept picture and the click detail, under the offscreen platform.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include "WindowFixture.h"
#include "app/ComplianceDialog.h"
#include "app/ScatterDialog.h"
#include "canvas/RecordingCanvas.h"
#include "records/LoadDefaults.h"
#include "views/AfficheInfos.h"
#include "views/SignalDetail.h"

namespace gvx::apptest {

// Answers the next modal dialog of type T from inside its event loop.
template <typename T, typename F>
void WhenModal(F answer) {
  auto* minuterie = new QTimer;
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, answer] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      minuterie->stop();
      minuterie->deleteLater();
      answer(d);
    }
  });
  minuterie->start(10);
}

class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestedWindow> f;

  TFAnalyseGeovex& W() { return *f->w; }
  QSize TailleBoite() { return W().PaintBoxSignal->size(); }
  QImage Vue(int32_t kind) { return Reference(kind, f->Textes(), TailleBoite()); }
  QAction* Commande(const QString& nom) { return W().findChild<QAction*>(nom); }

 private slots:
  void init() {
    f = std::make_unique<TestedWindow>();
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
  }
  void cleanup() { f.reset(); }

  void fenetreEtMenu() {
    QCOMPARE(W().windowTitle(), QStringLiteral("Analyse sismique Geovex 5.1 (English)"));
    QCOMPARE(W().centralWidget()->size(), QSize(984, 596));
    QCOMPARE(W().Panel4->geometry(), QRect(1, 1, 250, 594));
    QCOMPARE(W().PaintBoxSignal->geometry(), QRect(251, 1, 732, 594));
    QCOMPARE(W().BtnRedessine->geometry(), QRect(8, 8, 139, 25));
    QCOMPARE(W().BtnRedessine->text(), QStringLiteral("Redraw Analysis"));
    QCOMPARE(W().BtnSignalBrut->geometry(), QRect(153, 8, 86, 25));
    QCOMPARE(W().BtnSignalBrut->text(), QStringLiteral("Initial Signal"));
    QVERIFY(W().BtnRedessine->isVisible() && W().BtnSignalBrut->isVisible());

    QMenuBar* barre = W().menuBar();
    QStringList titres;
    QString touches;
    for (QAction* a : barre->actions()) {
      // The captions read as they always have; each has its own Alt key.
      QCOMPARE(a->text().count('&'), 1);
      touches += a->text().at(a->text().indexOf('&') + 1).toLower();
      titres << QString(a->text()).remove('&');
      // Every item on the one row of the bar, none behind the extension arrow.
      const QRect r = barre->actionGeometry(a);
      QVERIFY2(r.isValid() && r.right() < barre->width() && r.top() == barre->actionGeometry(barre->actions()[0]).top(),
               qPrintable(a->text()));
    }
    QCOMPARE(titres, (QStringList{"Sismic Signal", "Velocity Frecuency Curve", "Frecuency Analysis", "Weighting",
                                  "Filter Signal", "Acceleration", "Displacement", "Signal Simulation", "Settings",
                                  "Setting Zero", "Site law"}));
    for (const QChar c : touches) QCOMPARE(touches.count(c), 1);
    QVERIFY(barre->actions()[8]->menu() == W().Parametrage);
    QStringList reglages;
    for (QAction* a : W().Parametrage->actions()) reglages << QString(a->text()).remove('&');
    QCOMPARE(reglages,
             (QStringList{"Séquence de tir", "Scatter…", "Compliance chart…", "Blast report…", "Recent records"}));
    QVERIFY(W().Parametrage->actions()[4]->menu() == W().RecentMenu);
    QCOMPARE(barre->font().pointSize(), 8);

    // Nothing drawn yet: the paint box is white.
    const QImage vide = W().PaintBoxSignal->grab().toImage();
    QCOMPARE(vide.pixelColor(366, 297), QColor(Qt::white));
  }

  void panneau_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QRect>("place");  // width and height 0: a label, sized by its text
    QTest::addColumn<QString>("texte");
    const struct {
      const char* nom;
      int x, y, w, h;
      const char* texte;
    } lignes[] = {
        {"Label5", 6, 50, 0, 0, "Date"},          {"EdtDate", 50, 47, 69, 21, ""},
        {"Label6", 125, 50, 0, 0, "Hour"},        {"EdtHeure", 170, 47, 65, 21, ""},
        {"LblAcoustique", 7, 90, 0, 0, "Acoustic"}, {"EdtAcoustique", 66, 85, 52, 21, ""},
        {"Label13", 124, 90, 0, 0, "dB at"},      {"EdtFacous", 171, 85, 50, 21, ""},
        {"Label22", 226, 90, 0, 0, "Hz"},         {"Label1", 6, 130, 0, 0, "Radial"},
        {"EdtRadiale", 66, 125, 52, 21, ""},      {"Label10", 124, 130, 0, 0, "mm/s at"},
        {"EdtFrad", 170, 125, 50, 21, ""},        {"Label19", 226, 130, 0, 0, "Hz"},
        {"Label2", 7, 170, 0, 0, "Transverse"},   {"EdtTransverse", 67, 165, 52, 21, ""},
        {"Label11", 125, 170, 0, 0, "mm/s at"},   {"EdtFTrans", 172, 165, 49, 21, ""},
        {"Label20", 227, 170, 0, 0, "Hz"},        {"Label3", 6, 210, 0, 0, "Verticale"},
        {"EdtVerticale", 67, 205, 52, 21, ""},    {"Label12", 125, 210, 0, 0, "mm/s at"},
        {"EdtFvert", 172, 205, 49, 21, ""},       {"Label21", 227, 210, 0, 0, "Hz"},
        {"Label4", 10, 250, 0, 0, "Time"},        {"EdtTmin", 66, 245, 52, 21, ""},
        {"Label15", 134, 250, 0, 0, "to"},        {"EdtTmax", 171, 245, 50, 21, ""},
        {"Label17", 8, 290, 0, 0, "Filter"},      {"EdtFinf", 66, 285, 51, 21, "1"},
        {"Label18", 134, 290, 0, 0, "to"},        {"EdtFsup", 171, 285, 50, 21, "30"},
        {"Memo1", 1, 341, 243, 84, "Sensor Location : \nDistance :\nSingle Charge :\nTotal Charge : \nNumber of holes :"},
        {"BtbnImprime", 6, 431, 135, 25, "Print"}, {"MemoDetailDonnees", 4, 462, 240, 97, ""},
        {"Label7", 7, 565, 0, 0, "Signal Detail"},
    };
    for (const auto& l : lignes)
      QTest::newRow(l.nom) << QString::fromLatin1(l.nom) << QRect(l.x, l.y, l.w, l.h) << QString::fromUtf8(l.texte);
  }
  void panneau() {
    QFETCH(QString, nom);
    QFETCH(QRect, place);
    QFETCH(QString, texte);
    QWidget* c = W().Panel4->findChild<QWidget*>(nom);
    QVERIFY(c && c->isVisible());
    if (place.width() == 0) {
      QCOMPARE(c->pos(), place.topLeft());
    } else {
      QCOMPARE(c->geometry(), place);
    }
    QString montre;
    if (auto* l = qobject_cast<QLabel*>(c)) montre = l->text();
    if (auto* e = qobject_cast<QLineEdit*>(c)) montre = e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(c)) montre = m->toPlainText();
    if (auto* b = qobject_cast<QPushButton*>(c)) montre = b->text();
    QCOMPARE(montre, texte);
  }

  // The load: reset, read, panel filled, then the raw view drawn from the
  // panel's new time window; the sequence, the filter band and the memos stay.
  void chargement() {
    f->choixSequence = f->Ecrit("tir.txt", "Hole;Time\n1;0\n2;26\n");
    W().Squencedetir1->trigger();
    f->Charge(f->Exemple());
    W().FFT->trigger();
    W().Ponderation->trigger();
    QVERIFY(Etat.FFTCalculee && Etat.PonderationCalculee);

    // A time box that is not a number: the new load writes the window before drawing.
    W().Panel4->EdtTmin->setText("abc");
    W().Panel4->EdtFinf->setText("2");
    W().Panel4->Memo1->setPlainText("Sensor Location : quarry gate");
    W().Panel4->MemoDetailDonnees->setPlainText("Time : 1.000");
    f->Charge(f->Exemple("single_charge_1024hz.gvx"));

    QCOMPARE(f->messages, std::vector<std::string>{});
    QVERIFY(Etat.SignalCharge && Etat.SequenceChargee);
    QVERIFY(!Etat.FFTCalculee && !Etat.PonderationCalculee && !Etat.DeplacementCalcule &&
            !Etat.AccelerationCalculee && !Etat.SimulationCalculee);
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    QCOMPARE(Etat.PasFrequence, 1024.0 / 8192.0);
    QCOMPARE(Etat.CheminEnregistrement, f->choixEnregistrement);

    TextesPanneau attendu;
    AfficheInfos(attendu);
    const TextesPanneau t = f->Textes();
    QCOMPARE(t.EdtTmin, std::string("0.000"));
    QCOMPARE(t.EdtTmax, std::string("8.000"));
    QCOMPARE(t.EdtDate, attendu.EdtDate);
    QCOMPARE(t.EdtHeure, attendu.EdtHeure);
    QCOMPARE(t.EdtRadiale, attendu.EdtRadiale);
    QCOMPARE(t.EdtFvert, attendu.EdtFvert);
    QCOMPARE(t.Label13, attendu.Label13);
    QCOMPARE(t.EdtFinf, std::string("2"));
    QCOMPARE(t.Memo1, std::vector<std::string>{"Sensor Location : quarry gate"});
    QCOMPARE(t.MemoDetailDonnees, std::vector<std::string>{"Time : 1.000"});
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
  }

  void panneauDuPremierExemple() {
    f->Charge(f->Exemple());
    QCOMPARE(W().Panel4->EdtDate->text(), QStringLiteral("25/7/18"));
    QCOMPARE(W().Panel4->EdtHeure->text(), QStringLiteral("14 h 32 min"));
    QCOMPARE(W().Panel4->EdtTmin->text(), QStringLiteral("0.000"));
    QCOMPARE(W().Panel4->EdtTmax->text(), QStringLiteral("4.000"));
    QCOMPARE(W().Panel4->Label13->text(), QStringLiteral("dB at"));
    f->Charge(f->Exemple("quarry_blast_eq120_2048hz.gvx"));
    QCOMPARE(W().Panel4->Label13->text(), QStringLiteral("kPa at"));
  }

  // The browser closed without a choice: the record, its analyses and the view stay.
  void navigateurFermeSansChoix() {
    f->Charge(f->Exemple());
    W().Ponderation->trigger();
    const Snapshot avant = Snapshot::De(*f);
    const auto fichiers = f->Fichiers();
    f->Charge("");
    QCOMPARE(f->navigateurMontre, 2);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QVERIFY(Snapshot::De(*f) == avant);
    QCOMPARE(Etat.CheminEnregistrement, f->dossier.filePath("quarry_blast_1024hz.gvx").toStdString());
    QCOMPARE(f->Fichiers(), fichiers);
  }

  void refus_data() {
    QTest::addColumn<bool>("charge");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("message");  // empty: refused without a word
    for (const char* c : {"CourbeVitesseFrequenceMenu", "FFT", "Ponderation", "Acceleration", "Deplacement"})
      QTest::newRow(c) << false << c << "Sismic Signal not loaded";
    QTest::newRow("Simulationdusignal") << false << "Simulationdusignal"
                                        << "Sismic Signal or Blasting Sequence not loaded";
    QTest::newRow("Filtre") << false << "Filtre" << "";
    QTest::newRow("Simulationdusignal without a sequence")
        << true << "Simulationdusignal" << "Sismic Signal or Blasting Sequence not loaded";
  }
  // A refused command shows its message and changes nothing: no flag, view kind, picture, box or file.
  void refus() {
    QFETCH(bool, charge);
    QFETCH(QString, commande);
    QFETCH(QString, message);
    if (charge) {
      f->Charge(f->Exemple());
      W().FFT->trigger();
    }
    const Snapshot avant = Snapshot::De(*f);
    const auto fichiers = f->Fichiers();
    Commande(commande)->trigger();
    const std::vector<std::string> attendu =
        message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()};
    QCOMPARE(f->messages, attendu);
    QVERIFY(Snapshot::De(*f) == avant);
    QCOMPARE(f->Fichiers(), fichiers);
  }

  // The real box: plain, captioned with the application title, one OK button.
  void boiteDeMessage() {
    f->w = std::make_unique<TFAnalyseGeovex>();  // the window's own message box
    QString titre, texte;
    QMessageBox::StandardButtons boutons;
    QMessageBox::Icon icone = QMessageBox::Critical;
    int largeur = 0, largeurTitre = 0;
    auto* minuterie = new QTimer(this);
    connect(minuterie, &QTimer::timeout, this, [&, minuterie] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      minuterie->stop();
      titre = boite->windowTitle();
      texte = boite->text();
      QFont gras = boite->font();
      gras.setBold(true);
      largeurTitre = QFontMetrics(gras).horizontalAdvance(titre);
      largeur = boite->width();
      boutons = boite->standardButtons();
      icone = boite->icon();
      boite->button(QMessageBox::Ok)->click();
    });
    minuterie->start(10);
    W().FFT->trigger();
    minuterie->deleteLater();
    QCOMPARE(titre, QStringLiteral("Analyse sismique Geovex"));
    QCOMPARE(texte, QStringLiteral("Sismic Signal not loaded"));
    QCOMPARE(boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(icone, QMessageBox::NoIcon);
    // Room for the caption in a window manager's title bar, beside its buttons.
    QVERIFY2(largeur >= largeurTitre * 3 / 2, qPrintable(QString("%1 / %2").arg(largeur).arg(largeurTitre)));
  }

  void redessine_data() {
    QTest::addColumn<QString>("commande");  // the command that sets the view kind; empty: no load
    QTest::addColumn<int>("kind");
    QTest::newRow("0 none") << "" << 0;
    QTest::newRow("1 raw") << "Signalsismique" << 1;
    QTest::newRow("2 velocity-frequency") << "CourbeVitesseFrequenceMenu" << 2;
    QTest::newRow("3 spectra") << "FFT" << 3;
    QTest::newRow("4 weighted") << "Ponderation" << 4;
    QTest::newRow("5 filtered") << "Filtre" << 5;
    QTest::newRow("6 acceleration") << "Acceleration" << 6;
    QTest::newRow("7 displacement") << "Deplacement" << 7;
    QTest::newRow("8 simulated") << "Simulationdusignal" << 8;
  }
  // "Redraw Analysis" draws the current view again with the edited boxes;
  // nothing for kinds 0 and 2. It computes nothing and writes no file.
  void redessine() {
    QFETCH(QString, commande);
    QFETCH(int, kind);
    if (!commande.isEmpty()) {
      f->choixSequence = f->Exemple("sequence.txt");
      W().Squencedetir1->trigger();
      f->Charge(f->Exemple());
      if (commande != "Signalsismique") Commande(commande)->trigger();
    }
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, kind);
    const QImage avant = W().PaintBoxSignal->Image().copy();
    const auto fichiers = f->Fichiers();

    W().Panel4->EdtTmin->setText("0.500");
    W().Panel4->EdtTmax->setText("2.000");
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);

    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, kind);
    QCOMPARE(f->Fichiers(), fichiers);
    if (kind == 0 || kind == 2) {
      QCOMPARE(W().PaintBoxSignal->Image(), avant);
    } else {
      QVERIFY(W().PaintBoxSignal->Image() != avant);
      QCOMPARE(W().PaintBoxSignal->Image(), Vue(kind));
    }
  }

  // "Setting Zero" draws the raw view but keeps the view kind; "Redraw
  // Analysis" then shows nothing of the spectra of the record before it (the
  // raw view stays) until "Frecuency Analysis" runs again.
  void recalageZero() {
    f->Charge(f->Exemple());
    W().FFT->trigger();
    W().Panel4->EdtDate->setText("typed over");
    W().Recalagezero1->trigger();
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSpectres});
    QVERIFY(!Etat.FFTCalculee);
    QCOMPARE(W().Panel4->EdtDate->text(), QStringLiteral("25/7/18"));
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
    QCOMPARE(f->messages, std::vector<std::string>{});
    W().FFT->trigger();
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSpectres));
  }

  // "Compliance chart…": its dialog offers the rules that have a chart, asks
  // for a distance only where the rule needs one, and keeps the choice for
  // the session; the chart is the view, redrawn and printed as the others,
  // and gone after "Setting Zero".
  void complianceChart() {
    f->Charge(f->Exemple());
    QStringList regles;
    for (int i = 0; i < W().ComplianceForm->RuleBox->count(); ++i)
      regles << W().ComplianceForm->RuleBox->itemData(i).toString();
    QCOMPARE(regles.size(), 11);
    QVERIFY(regles.contains("fr1994") && !regles.contains("30cfr816.67-airblast") &&
            !regles.contains("as2187.2-airblast"));
    bool distanceAbsente = true, okSansDistance = true;
    WhenModal<ComplianceDialog>([&](ComplianceDialog* d) {
      d->RuleBox->setCurrentIndex(d->RuleBox->findData(QStringLiteral("din4150-3-line2")));
      distanceAbsente = !d->DistanceEdit->isEnabled();
      d->RuleBox->setCurrentIndex(d->RuleBox->findData(QStringLiteral("30cfr816.67-distance")));
      d->DistanceEdit->clear();
      okSansDistance = d->Buttons->button(QDialogButtonBox::Ok)->isEnabled();
      QTest::keyClicks(d->DistanceEdit, "300");
      d->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    W().ComplianceMenu->trigger();
    QVERIFY(distanceAbsente);
    QVERIFY(!okSansDistance);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, int32_t{VueConformite});
    const QImage chart = W().PaintBoxSignal->Image();
    QCOMPARE(chart, Vue(VueConformite));
    QVERIFY(chart != Vue(VueSignalBrut));

    // Asked again, the dialog shows the last choice; cancelled, the chart stays.
    QString regle, distance;
    WhenModal<ComplianceDialog>([&](ComplianceDialog* d) {
      regle = d->RuleBox->currentData().toString();
      distance = d->DistanceEdit->text();
      d->Buttons->button(QDialogButtonBox::Cancel)->click();
    });
    W().ComplianceMenu->trigger();
    QCOMPARE(regle, QStringLiteral("30cfr816.67-distance"));
    QCOMPARE(distance, QStringLiteral("300"));
    QCOMPARE(W().PaintBoxSignal->Image(), chart);

    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QCOMPARE(W().PaintBoxSignal->Image(), chart);
    QTest::mouseClick(W().Panel4->BtbnImprime, Qt::LeftButton);
    QCOMPARE(f->impressions, 1);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QVERIFY(QFile::exists(f->dossier.filePath(QStringLiteral("printed.pdf"))));

    W().Recalagezero1->trigger();
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
    QTest::mouseClick(W().Panel4->BtbnImprime, Qt::LeftButton);
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("Nothing to print: the compliance verdict") == 0, f->messages[0].c_str());

    // A record the rule cannot check: the verdict's own message, no chart.
    f->messages.clear();
    f->Charge(f->Exemple("tunnel_blast_accel_4096hz.gvx"));
    W().Interactions().ChooseCompliance = [] { return ComplianceChoice{"fr1994", {}, {}}; };
    W().ComplianceMenu->trigger();
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("accelerations") != std::string::npos, f->messages[0].c_str());
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
  }

  // "Print" asks through the window's own print dialog: nothing shown yet
  // or cancelled, no file; confirmed, one PDF page.
  void printThroughTheWindow() {
    const QString pdf = f->dossier.filePath(QStringLiteral("printed.pdf"));
    QTest::mouseClick(W().Panel4->BtbnImprime, Qt::LeftButton);
    QCOMPARE(f->impressions, 1);
    QVERIFY(!QFile::exists(pdf));

    f->Charge(f->Exemple());
    f->messages.clear();
    f->confirmeImpression = false;
    QTest::mouseClick(W().Panel4->BtbnImprime, Qt::LeftButton);
    QCOMPARE(f->impressions, 2);
    QVERIFY(!QFile::exists(pdf));

    f->confirmeImpression = true;
    QTest::mouseClick(W().Panel4->BtbnImprime, Qt::LeftButton);
    QCOMPARE(f->impressions, 3);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QFile page(pdf);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray octets = page.readAll();
    QVERIFY(octets.startsWith("%PDF"));
    QCOMPARE(octets.count("/Type /Page\n") + octets.count("/Type /Page\r") + octets.count("/Type /Page "), 1);
  }

  void signalInitial() {
    f->Charge(f->Exemple());
    W().Acceleration->trigger();
    QCOMPARE(Etat.TypeAffichage, int32_t{VueAcceleration});
    W().Panel4->EdtTmax->setText("1.500");
    QTest::mouseClick(W().BtnSignalBrut, Qt::LeftButton);
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
  }

  // A press on the raw view fills "Signal Detail"; in other views it changes nothing.
  void detailDuSignal() {
    f->Charge(f->Exemple());
    QTest::mouseClick(W().PaintBoxSignal, Qt::RightButton, Qt::ShiftModifier, QPoint(376, 100));
    TextesPanneau attendu = f->Textes();
    attendu.MemoDetailDonnees.clear();
    PaintBoxSignalMouseDown(attendu, 376, 100, 732);
    const QStringList lignes = W().Panel4->MemoDetailDonnees->toPlainText().split('\n');
    QCOMPARE(lignes.size(), 5);
    QCOMPARE(lignes[0], QStringLiteral("Time : 2.000"));
    QCOMPARE(f->Textes().MemoDetailDonnees, attendu.MemoDetailDonnees);

    W().Deplacement->trigger();
    QTest::mouseClick(W().PaintBoxSignal, Qt::LeftButton, {}, QPoint(30, 50));
    QCOMPARE(f->Textes().MemoDetailDonnees, attendu.MemoDetailDonnees);

    // A time box that is not a number: the message, and the memo left empty.
    QTest::mouseClick(W().BtnSignalBrut, Qt::LeftButton);
    W().Panel4->EdtTmin->setText("abc");
    QTest::mouseClick(W().PaintBoxSignal, Qt::LeftButton, {}, QPoint(30, 50));
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY(f->messages[0].find("abc") != std::string::npos);
    QCOMPARE(W().Panel4->MemoDetailDonnees->toPlainText(), QString());
  }

  // A record that cannot be read: its message; the reset stays, the panel and the view do not change.
  void erreurDeChargement() {
    f->Charge(f->Exemple());
    W().FFT->trigger();
    const Snapshot avant = Snapshot::De(*f);
    const std::string absent = f->dossier.filePath("absent.gvx").toStdString();
    f->Charge(absent);
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("absent.gvx") != std::string::npos, f->messages[0].c_str());
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    QVERIFY(!Etat.FFTCalculee);
    QVERIFY(std::all_of(Etat.VoieRadiale.begin(), Etat.VoieRadiale.end(), [](int32_t v) { return v == 0; }));
    const Snapshot apres = Snapshot::De(*f);
    QCOMPARE(apres.panneau, avant.panneau);
    QCOMPARE(apres.image, avant.image);
  }

  // Bad input from the user: each gives a message naming the cause and writes nothing.
  void saisiesIncorrectes() {
    f->Charge(f->Exemple());
    W().Ponderation->trigger();
    const auto fichiers = f->Fichiers();
    const QImage vue = W().PaintBoxSignal->Image().copy();

    W().Panel4->EdtFinf->setText("abc");
    W().Filtre->trigger();
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("Filter band start: 'abc'") != std::string::npos, f->messages[0].c_str());
    QCOMPARE(f->Fichiers(), fichiers);
    QCOMPARE(W().PaintBoxSignal->Image(), vue);
    QCOMPARE(W().Panel4->EdtFinf->text(), QStringLiteral("abc"));

    f->choixSequence = f->dossier.filePath("no-such-sequence.txt").toStdString();
    W().Squencedetir1->trigger();
    QCOMPARE(f->messages.size(), size_t{2});
    QVERIFY2(f->messages[1].find("no-such-sequence.txt") != std::string::npos, f->messages[1].c_str());
    QCOMPARE(W().PaintBoxSignal->Image(), vue);

    W().Panel4->EdtFinf->setText("1");
    W().Panel4->EdtFsup->setText("3O");
    W().Filtre->trigger();
    QCOMPARE(f->messages.size(), size_t{3});
    QVERIFY2(f->messages[2].find("Filter band end: '3O'") != std::string::npos, f->messages[2].c_str());
    QCOMPARE(f->Fichiers(), fichiers);
  }

  // A record of no samples cannot be drawn: one message naming the cause;
  // every command afterwards answers without crashing.
  void enregistrementVide() {
    const std::string vide = f->Ecrit("vide.gvx", "\"uc\",\"\"\r\n\"\",\"vide.gvx\",\"\"\r\n7,25,18,14,32,1,5\r\n"
                                                  "0,0,1024,0\r\n0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n");
    f->Charge(vide);
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("sample") != std::string::npos || f->messages[0].find("Incorrect Signal") == 0,
             f->messages[0].c_str());
    f->choixSequence = f->Exemple("sequence.txt");
    for (QAction* a : {W().CourbeVitesseFrequenceMenu, W().FFT, W().Ponderation, W().Filtre, W().Acceleration,
                       W().Deplacement, W().Squencedetir1, W().Simulationdusignal, W().Recalagezero1})
      a->trigger();
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QTest::mouseClick(W().BtnSignalBrut, Qt::LeftButton);
    QTest::mouseClick(W().PaintBoxSignal, Qt::LeftButton, {}, QPoint(376, 100));
    for (const auto& m : f->messages) QVERIFY(!m.empty());
  }

  // "Séquence de tir" cancelled changes nothing; chosen, it lets the simulation run.
  void sequenceDeTir() {
    f->Charge(f->Exemple("single_charge_1024hz.gvx"));
    f->choixSequence = std::nullopt;
    W().Squencedetir1->trigger();
    QVERIFY(!Etat.SequenceChargee);
    f->choixSequence = f->Exemple("sequence.txt");
    W().Squencedetir1->trigger();
    QVERIFY(Etat.SequenceChargee);
    W().Simulationdusignal->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSimulee});
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSimulee));
  }

  // Equipment 106 records accelerations in mg: the panel's units and the
  // click detail say mg, with the mg values; other records keep mm/s.
  void groundUnits_data() {
    QTest::addColumn<QString>("enregistrement");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QStringList>("pics");
    QTest::addColumn<QStringList>("lignes");  // the ground lines' starts and ends in the detail
    QTest::newRow("106 in mg") << "tunnel_blast_accel_4096hz.gvx" << "mg at"
                               << QStringList{"231.0", "139.0", "236.0"}
                               << QStringList{"Arad : ", " mg", "Atrans : ", " mg", "Avert : ", " mg"};
    QTest::newRow("velocity in mm/s") << "quarry_blast_1024hz.gvx" << "mm/s at" << QStringList{}
                                      << QStringList{"Vrad : ", " mm/s", "Vtrans : ", " mm/s", "Vvert : ", " mm/s"};
  }
  void groundUnits() {
    QFETCH(QString, enregistrement);
    QFETCH(QString, unite);
    QFETCH(QStringList, pics);
    QFETCH(QStringList, lignes);
    // The other kind first: a load puts the labels right both ways.
    f->Charge(f->Exemple(enregistrement.startsWith("tunnel") ? "quarry_blast_1024hz.gvx"
                                                             : "tunnel_blast_accel_4096hz.gvx"));
    f->Charge(f->Exemple(enregistrement.toStdString()));
    QCOMPARE(f->messages, std::vector<std::string>{});
    for (QLabel* l : {W().Panel4->Label10, W().Panel4->Label11, W().Panel4->Label12}) {
      QCOMPARE(l->text(), unite);
      // Clear of the frequency box beside it.
      QVERIFY2(l->geometry().right() < 170, qPrintable(l->objectName()));
    }
    if (!pics.isEmpty()) {
      QCOMPARE(W().Panel4->EdtRadiale->text(), pics[0]);
      QCOMPARE(W().Panel4->EdtTransverse->text(), pics[1]);
      QCOMPARE(W().Panel4->EdtVerticale->text(), pics[2]);
    }
    QTest::mouseClick(W().PaintBoxSignal, Qt::LeftButton, {}, QPoint(376, 100));
    const QStringList detail = W().Panel4->MemoDetailDonnees->toPlainText().split('\n');
    QCOMPARE(detail.size(), 5);
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(detail[i + 2].startsWith(lignes[2 * i]) && detail[i + 2].endsWith(lignes[2 * i + 1]),
               qPrintable(detail[i + 2]));
    }
  }

  // Equipment 106 after "Filter Signal" and "Weighting": every peak label of
  // the view, recorded and derived channels alike, is in mg; none says mm/s.
  void equipment106DerivedViewsInMg_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Filter Signal") << "Filtre";
    QTest::newRow("Weighting") << "Ponderation";
  }
  void equipment106DerivedViewsInMg() {
    QFETCH(QString, command);
    f->Charge(f->Exemple("tunnel_blast_accel_4096hz.gvx"));
    W().findChild<QAction*>(command)->trigger();
    QCOMPARE(f->messages, std::vector<std::string>{});
    RecordingCanvas canvas(W().PaintBoxSignal->width(), W().PaintBoxSignal->height());
    TextesPanneau textes = W().Textes();
    DessineVue(canvas, textes, *FindViewKind(Etat.TypeAffichage));
    int mg = 0;
    const auto texts = canvas.Texts();
    for (const auto& t : texts) {
      QVERIFY2(t.text.find("mm/s") == std::string::npos, t.text.c_str());
      if (t.text.find(" mg at T ") != std::string::npos) ++mg;
    }
    // Three ground channels, each recorded and derived.
    QCOMPARE(mg, 6);
    QVERIFY2(std::any_of(texts.begin(), texts.end(),
                         [](const auto& t) { return t.text.rfind("Amax : 231.0", 0) == 0; }),
             "the radial peak in mg");
  }

  // Ctrl+O opens a record through the browser, Ctrl+P prints the view,
  // Ctrl+Q closes the window; the status line names the loaded record; the
  // records loaded are offered again, newest first, in a later run too.
  void keyboardStatusAndRecentRecords() {
    QSettings(QStringLiteral("gvx"), QStringLiteral("gvx-app")).remove(QStringLiteral("recentRecords"));
    f.reset();
    f = std::make_unique<TestedWindow>();
    f->w->show();
    QVERIFY(QTest::qWaitForWindowActive(f->w.get()));
    const auto Entries = [&] {
      emit W().RecentMenu->aboutToShow();
      QStringList out;
      for (QAction* a : W().RecentMenu->actions()) out << a->text();
      return out;
    };
    QCOMPARE(Entries(), QStringList{"(none yet)"});

    // The records outlive this run's window and folder.
    QTemporaryDir kept;
    const auto Keep = [&](const std::string& exemple) {
      const QString to = kept.filePath(QString::fromStdString(fs::path(exemple).filename().string()));
      QFile::copy(QString::fromStdString(exemple), to);
      return to.toStdString();
    };
    const std::string a = Keep(f->Exemple("single_charge_1024hz.gvx")), b = Keep(f->Exemple());
    f->choixEnregistrement = a;
    QTest::keyClick(&W(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f->navigateurMontre, 1);
    QCOMPARE(Etat.CheminEnregistrement, a);
    QCOMPARE(W().RecordPath->text(), QString::fromStdString(a));
    QVERIFY(W().statusBar()->isVisible() && W().RecordPath->isVisible());
    f->Charge(b);
    f->Charge(a);  // once in the list, at its top
    QTest::keyClick(&W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f->impressions, 1);
    QCOMPARE(f->messages, std::vector<std::string>{});
    // A record that cannot be opened is not offered again; the status line
    // names what the window holds after it.
    f->Charge(f->dossier.filePath(QStringLiteral("missing.gvx")).toStdString());
    QCOMPARE(f->messages.size(), size_t{1});
    QCOMPARE(W().RecordPath->text(), Etat.SignalCharge ? QString::fromStdString(Etat.CheminEnregistrement) : QString());
    f->messages.clear();
    QCOMPARE(Entries(), (QStringList{"&1 " + QString::fromStdString(a), "&2 " + QString::fromStdString(b)}));


    // A later run offers the same records; choosing one loads it.
    f.reset();
    f = std::make_unique<TestedWindow>();
    QCOMPARE(Entries().size(), 2);
    W().RecentMenu->actions()[1]->trigger();
    QCOMPARE(Etat.CheminEnregistrement, b);
    QCOMPARE(f->messages, std::vector<std::string>{});
    QCOMPARE(f->navigateurMontre, 0);

    W().show();
    W().ScatterMenu->trigger();
    W().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&W()));
    QTest::keyClick(&W(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!W().isVisible());
    QVERIFY(!W().ScatterForm->isVisible());
  }

  // A file that is not a sequence (the spectrum file beside the record):
  // its message, and no sequence is loaded, even after a good one, so
  // "Signal Simulation" refuses instead of writing a record of zeros.
  void rejectedSequence() {
    // The dialog offers every file: a sequence has any name.
    QVERIFY2(!W().OpenDialogPonderation->nameFilters().join(' ').contains(QStringLiteral("*.")),
             qPrintable(W().OpenDialogPonderation->nameFilters().join(' ')));
    f->Charge(f->Exemple());
    W().FFT->trigger();
    f->choixSequence = f->Exemple("sequence.txt");
    W().Squencedetir1->trigger();
    QVERIFY(Etat.SequenceChargee);
    f->choixSequence = f->dossier.filePath("quarry_blast_1024hzFFT.csv").toStdString();
    QVERIFY(fs::exists(*f->choixSequence));
    W().Squencedetir1->trigger();
    QCOMPARE(f->messages.size(), size_t{1});
    QVERIFY2(f->messages[0].find("quarry_blast_1024hzFFT.csv") != std::string::npos, f->messages[0].c_str());
    QVERIFY(!Etat.SequenceChargee);

    const Snapshot avant = Snapshot::De(*f);
    const auto fichiers = f->Fichiers();
    W().Simulationdusignal->trigger();
    QCOMPARE(f->messages.size(), size_t{2});
    QCOMPARE(f->messages[1], std::string("Sismic Signal or Blasting Sequence not loaded"));
    QVERIFY(Snapshot::De(*f) == avant);
    QCOMPARE(f->Fichiers(), fichiers);

    // A good sequence afterwards arms the simulation again.
    f->choixSequence = f->Exemple("sequence.txt");
    W().Squencedetir1->trigger();
    W().Simulationdusignal->trigger();
    QCOMPARE(f->messages.size(), size_t{2});
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSimulee});
  }

  // A damaged record loads as it reads (defaults and zeros), then one message
  // names the file and what fell back or is missing, in gvx's words.
  void damagedRecord_data() {
    QTest::addColumn<QString>("contenu");  // "empty", "csv" or "cut"
    QTest::addColumn<QString>("cause");
    QTest::newRow("0 bytes") << "empty" << "line 4 (sampling rate and sample count): ''";
    QTest::newRow("CSV renamed") << "csv" << "line 3 (record and equipment numbers)";
    QTest::newRow("cut after 92 samples") << "cut" << "1024 announced, the file holds 92 sample lines";
  }
  void damagedRecord() {
    QFETCH(QString, contenu);
    QFETCH(QString, cause);
    std::string octets;
    if (contenu == "csv") {
      f->Charge(f->Exemple());
      W().FFT->trigger();
      QFile csv(f->dossier.filePath("quarry_blast_1024hzFFT.csv"));
      QVERIFY(csv.open(QIODevice::ReadOnly));
      octets = csv.readAll().toStdString();
    } else if (contenu == "cut") {
      std::string t = "\"uc\",\"\"\r\n\"\",\"T12.gvx\",\"\"\r\n7,25,18,14,32,12,5\r\n0,0,1024,1024\r\n"
                      "0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n";
      for (int i = 0; i < 92; ++i) t += std::to_string(i) + ",100,-50,25\r\n";
      octets = t;
    }
    const std::string chemin = f->Ecrit("damaged.gvx", octets);
    // What the window shows when the message comes.
    QString tmaxAuMessage;
    W().Interactions().Message = [&](const std::string& m) {
      f->messages.push_back(m);
      tmaxAuMessage = W().Panel4->EdtTmax->text();
    };
    f->messages.clear();
    f->Charge(chemin);
    QCOMPARE(f->messages.size(), size_t{1});
    QCOMPARE(f->messages[0], FallbackRefusal(chemin, Etat.DefautsEnTete, true));
    // It says what was loaded, not what would be.
    QVERIFY2(f->messages[0].ends_with("(loaded with default values for those fields and zeros for the unread or missing samples)"),
             f->messages[0].c_str());
    QVERIFY2(f->messages[0].find(cause.toStdString()) != std::string::npos, f->messages[0].c_str());
    // Loaded and drawn before the word.
    QVERIFY(Etat.SignalCharge);
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    QCOMPARE(tmaxAuMessage, W().Panel4->EdtTmax->text());
    QVERIFY(!tmaxAuMessage.isEmpty());
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
    // A sound record after it: no word.
    f->Charge(f->Exemple("single_charge_1024hz.gvx"));
    QCOMPARE(f->messages.size(), size_t{1});
  }

  // The windows use the free Tahoma of fonts-wine: the panel's texts fit
  // their boxes; a text that still does not shows its start and the whole as a tooltip.
  void fontAndBoxes() {
    QCOMPARE(QFontInfo(W().Panel4->EdtHeure->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(W().menuBar()->font()).family(), QStringLiteral("Tahoma"));
    f->Charge(f->Exemple());
    // The end of a 16 s record as a trace corrects it (three digits, five decimals).
    W().Panel4->EdtTmax->setText(QStringLiteral("16.00000"));
    const auto tient = [](QLineEdit* e) {
      const int place = e->width() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) - 4;
      return e->fontMetrics().horizontalAdvance(e->text()) <= place;
    };
    for (QLineEdit* e : W().Panel4->findChildren<QLineEdit*>())
      QVERIFY2(tient(e) ? e->toolTip().isEmpty() : e->toolTip() == e->text(),
               qPrintable(e->objectName() + ": " + e->text() + " | " + e->toolTip()));
    QCOMPARE(W().Panel4->EdtHeure->text(), QStringLiteral("14 h 32 min"));
    for (QLineEdit* e : {W().Panel4->EdtDate, W().Panel4->EdtHeure, W().Panel4->EdtTmin})
      QVERIFY2(tient(e), qPrintable(e->objectName() + ": " + e->text()));
    W().Panel4->EdtTmax->setText(QStringLiteral("16.000"));
    QVERIFY(tient(W().Panel4->EdtTmax));

    const QString longue = QStringLiteral("12345.678901234");
    W().Panel4->EdtTmin->setText(longue);
    QCOMPARE(W().Panel4->EdtTmin->toolTip(), longue);
    W().Panel4->EdtTmin->setText(QStringLiteral("0.5"));
    QCOMPARE(W().Panel4->EdtTmin->toolTip(), QString());
    // Written by a routine: shown from its start.
    TextesPanneau t = f->Textes();
    t.EdtDate = "25/7/2018 (corrected)";
    W().Panel4->EcritTextes(t);
    QCOMPARE(W().Panel4->EdtDate->cursorPosition(), 0);
    QCOMPARE(W().Panel4->EdtDate->toolTip(), QString::fromStdString(t.EdtDate));
  }

  // Every text a routine writes reaches its own box or label and comes back
  // from it unchanged: no two fields share a control.
  void panelTextsRoundTrip() {
    const auto champs = [](TextesPanneau& t) {
      return std::vector<std::string*>{&t.EdtDate,    &t.EdtHeure,   &t.EdtAcoustique, &t.Label13,   &t.EdtFacous,
                                       &t.EdtRadiale, &t.EdtFrad,    &t.EdtTransverse, &t.EdtFTrans, &t.EdtVerticale,
                                       &t.EdtFvert,   &t.Label10,    &t.Label11,       &t.Label12,   &t.EdtTmin,
                                       &t.EdtTmax,    &t.EdtFinf,    &t.EdtFsup};
    };
    TextesPanneau ecrit;
    const std::vector<std::string*> e = champs(ecrit);
    for (size_t i = 0; i < e.size(); ++i) *e[i] = "v" + std::to_string(i);
    ecrit.Memo1 = {"memo", "two"};
    ecrit.MemoDetailDonnees = {"detail"};
    W().Panel4->EcritTextes(ecrit);
    QCOMPARE(W().Panel4->EdtFTrans->text(), QStringLiteral("v8"));
    QCOMPARE(W().Panel4->Label12->text(), QStringLiteral("v13"));

    TextesPanneau lu;
    const std::vector<std::string*> l = champs(lu);
    W().Panel4->LitTextes(lu);
    for (size_t i = 0; i < l.size(); ++i) QCOMPARE(*l[i], *e[i]);
    QCOMPARE(lu.Memo1, ecrit.Memo1);
    QCOMPARE(lu.MemoDetailDonnees, ecrit.MemoDetailDonnees);
  }

  // The picture outlives covering and uncovering; the next drawing after a resize uses the new size.
  void imageConservee() {
    f->Charge(f->Exemple());
    const QImage vue = W().PaintBoxSignal->Image().copy();
    W().hide();
    W().show();
    QVERIFY(QTest::qWaitForWindowExposed(&W()));
    QCOMPARE(W().PaintBoxSignal->grab().toImage().convertToFormat(QImage::Format_RGB32), vue);

    W().resize(1184, W().height() + 100);
    QTRY_COMPARE(W().PaintBoxSignal->size(), QSize(932, 694));
    QCOMPARE(W().Panel4->size(), QSize(250, 694));
    QCOMPARE(W().PaintBoxSignal->Image(), vue);
    QTest::mouseClick(W().BtnRedessine, Qt::LeftButton);
    QCOMPARE(W().PaintBoxSignal->Image().size(), QSize(932, 694));
    QCOMPARE(W().PaintBoxSignal->Image(), Vue(VueSignalBrut));
  }

  // On a high-density screen the picture has the screen's pixels and the
  // views keep their layout (run with QT_SCALE_FACTOR=2).
  void hauteDensite() {
    const qreal ratio = W().PaintBoxSignal->devicePixelRatioF();
    if (ratio < 2) QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    f->Charge(f->Exemple());
    const QImage& image = W().PaintBoxSignal->Image();
    QCOMPARE(image.size(), QSize(1464, 1188));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    // The acoustic trace's half-second ticks (two pixels wide), from its base line at y = 74 to
    // y = 79 in layout pixels, at x = 30 (0 s) and x = 636 (3.5 s of 4).
    for (int x : {59, 60, 1271, 1272})
      for (int y : {152, 158}) QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
    // Nothing past the base line's end at x = 722.
    QCOMPARE(image.pixelColor(1460, 148), QColor(Qt::white));
  }
};

}  // namespace gvx::apptest

QObject* NewWindowTest() { return new gvx::apptest::WindowTest; }

#include "test_window.moc"
