// gvx-app: the analysis window, the program a field engineer starts.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "app/TFAnalyseGeovex.h"
#include "browser/TFAffichage_donnees_sismo.h"

namespace {

const char* const kUsage =
    "usage: gvx-app [RECORD]\n"
    "\n"
    "Opens the analysis window; with RECORD (a .gvx file) the record is loaded\n"
    "and its traces shown at once, as after choosing it in the record browser.\n";

const char* const kSansAffichage =
    "gvx-app: no display to open the window on; without one, 'gvx' runs the same analyses "
    "(gvx info, gvx analyse, gvx render: see gvx --help)\n";

// Qt ends the process with abort() when no platform can start; we end it
// with our own message and status 1. Its notes before that are not the user's.
void SansAffichage(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fputs(kSansAffichage, stderr);
  std::_Exit(1);
}

bool AffichagePossible() {
  for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  if (!AffichagePossible()) {
    std::fputs(kSansAffichage, stderr);
    return 1;
  }

  qInstallMessageHandler(SansAffichage);
  QApplication app(argc, argv);  // takes its own options (-platform, ...) out of argv
  qInstallMessageHandler(nullptr);
  if (argc > 2) {
    std::fprintf(stderr, "gvx-app: one record at a time\n\n%s", kUsage);
    return 2;
  }
  gvx::PrepareApplication(app);

  // The analysis window first: it is the main window, and closing it ends the program.
  gvx::TFAnalyseGeovex fenetre;
  // The record browser second, hidden until "Sismic Signal" shows it.
  auto* navigateur = new gvx::TFAffichage_donnees_sismo(&fenetre);
  navigateur->hide();
  fenetre.RelieNavigateur(navigateur);
  fenetre.show();

  if (argc == 2) {
    // Derived records keep the full path of their source, wherever the program was started.
    std::error_code ec;
    std::string chemin = std::filesystem::absolute(argv[1], ec).lexically_normal().string();
    if (ec) chemin = argv[1];
    QTimer::singleShot(0, &fenetre, [&fenetre, chemin] { fenetre.OuvreEnregistrement(chemin); });
  }
  return app.exec();
}
