// The window tests: `app_tests [CLASS] [QTest options]` runs one test class
// (Window, Program, BadInput, LongRun, SiteLaw, Scatter or BlastReport), or all of them
// without CLASS.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

#include "app/Application.h"

QObject* NewWindowTest();
QObject* NewProgramTest();
QObject* NewBadInputTest();
QObject* NewLongRunTest();
QObject* NewSiteLawTest();
QObject* NewScatterTest();
QObject* NewBlastReportTest();

int main(int argc, char** argv) {
  // The windows keep settings (recent records, the last table): the tests'
  // go to a folder of their own, never to the user's, here and in the
  // programs they start.
  QTemporaryDir reglages;
  if (!reglages.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(reglages.path()));
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, reglages.path());
  QApplication app(argc, argv);
  gvx::PrepareApplication(app);
  const struct {
    const char* nom;
    QObject* (*cree)();
  } classes[] = {{"Window", NewWindowTest},
                 {"Program", NewProgramTest},
                 {"BadInput", NewBadInputTest},
                 {"LongRun", NewLongRunTest},
                 {"SiteLaw", NewSiteLawTest},
                 {"Scatter", NewScatterTest},
                 {"BlastReport", NewBlastReportTest}};

  std::vector<char*> args(argv, argv + argc);
  const char* choisie = nullptr;
  if (args.size() > 1 && args[1][0] != '-') {
    choisie = args[1];
    args.erase(args.begin() + 1);
  }
  int echecs = 0;
  for (const auto& c : classes) {
    if (choisie && std::strcmp(choisie, c.nom) != 0) continue;
    std::unique_ptr<QObject> test(c.cree());
    echecs += QTest::qExec(test.get(), static_cast<int>(args.size()), args.data());
  }
  return echecs == 0 ? 0 : 1;
}
