// A long session of the analysis window in one process: a thousand records
// loaded in a row through "Sismic Signal", every menu command and both
// buttons on each. Memory must stay flat after the first records and no file
// stay open.
#include <unistd.h>

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "WindowFixture.h"
#include "support/TestEnvironment.h"

namespace gvx::apptest {

namespace {

long OctetsResidents() {
  std::ifstream f("/proc/self/statm");
  long taille = 0, pages = -1;
  f >> taille >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

size_t FichiersOuverts() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

bool UnderSanitizer() { return gvxtest::UnderSanitizers(); }

// A record of n samples at rate fe, each channel a sine of its own.
std::string Enregistrement(int k, int fe, int n) {
  std::string t = "\"uc\",\"\"\r\n\"\",\"x\",\"\"\r\n1,2,19,8,5," + std::to_string(k) + "," +
                  std::to_string(k % 3 ? 5 : 120) + "\r\n0,0," + std::to_string(fe) + "," + std::to_string(n) +
                  "\r\n0,0,0,0\r\n0,0,0,0\r\n0.0625\r\n";
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c)
      t += std::to_string(std::lround(300 * std::sin(0.05 * (k + 1) * i + c))) + (c < 3 ? "," : "\r\n");
  return t;
}

}  // namespace

class LongRunTest : public QObject {
  Q_OBJECT

 private slots:
  void milleEnregistrements() {
    TestedWindow f;
    TFAnalyseGeovex& w = *f.w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The four examples (the longest, 32768 samples, first) among sixteen small records.
    std::vector<std::string> chemins = {f.Exemple("tunnel_blast_accel_4096hz.gvx"), f.Exemple(),
                                        f.Exemple("single_charge_1024hz.gvx"),
                                        f.Exemple("quarry_blast_eq120_2048hz.gvx")};
    for (int k = 0; k < 16; ++k)
      chemins.push_back(f.Ecrit("r" + std::to_string(k) + ".gvx",
                                Enregistrement(k, k % 2 ? 2048 : 1024, 1000 + 250 * k)));
    const std::string sequence = f.Ecrit("seq.txt", "h\r\n1;0\r\n2;50\r\n3;120\r\n");

    const int enregistrements = UnderSanitizer() ? 100 : 1000;
    long apresDix = 0;
    size_t fichiers = 0;
    for (int r = 0; r < enregistrements; ++r) {
      f.Charge(chemins[static_cast<size_t>(r % 20)]);
      f.choixSequence = sequence;
      w.Squencedetir1->trigger();
      for (QAction* a : {w.CourbeVitesseFrequenceMenu, w.FFT, w.Ponderation, w.Filtre, w.Acceleration,
                         w.Deplacement, w.Simulationdusignal, w.Recalagezero1})
        a->trigger();
      QTest::mouseClick(w.BtnRedessine, Qt::LeftButton);
      QTest::mouseClick(w.BtnSignalBrut, Qt::LeftButton);
      QCoreApplication::processEvents();
      if (r == 9) {
        apresDix = OctetsResidents();
        fichiers = FichiersOuverts();
      }
      if (!f.messages.empty()) break;
    }
    QCOMPARE(f.messages, std::vector<std::string>{});
    QCOMPARE(Etat.TypeAffichage, int32_t{VueSignalBrut});
    const size_t fichiersFin = FichiersOuverts();
    const long croissance = OctetsResidents() - apresDix;
    std::printf("window, %d records: resident memory growth after the first ten %ld bytes; open files %zu then %zu\n",
                enregistrements, croissance, fichiers, fichiersFin);
    QCOMPARE(fichiersFin, fichiers);
    // The sanitizers keep freed memory in quarantine: only the plain build measures.
    if (!UnderSanitizer()) QVERIFY2(croissance <= 1 << 20, qPrintable(QString::number(croissance)));
  }
};

}  // namespace gvx::apptest

QObject* NewLongRunTest() { return new gvx::apptest::LongRunTest; }

#include "test_long_run.moc"
