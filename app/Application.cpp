#include "app/Application.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QString>

#include "canvas/Canvas.h"
#include "common/DecimalSeparator.h"

// The icon's resource lives in a static library: registered by hand.
static void RessourcesIcone() { Q_INIT_RESOURCE(appicon); }

namespace gvx {

namespace {

// Debian's free Tahoma (fonts-wine) has Tahoma's metrics, so the design's
// texts fit their boxes; fontconfig does not read its folder, so it is
// loaded here. A Tahoma the system already knows is taken as it is.
void LoadTahoma() {
  const QString famille = QString::fromLatin1(kPoliceFenetre);
  if (QFontDatabase::hasFamily(famille)) return;
  for (const char* fichier : {kTahomaFile, kTahomaBoldFile})
    if (QFile::exists(QString::fromLatin1(fichier))) QFontDatabase::addApplicationFont(QString::fromLatin1(fichier));
}

}  // namespace

void PrepareApplication(QApplication& app) {
  RessourcesIcone();
  app.setApplicationName(QString::fromLatin1(kTitreApplication));
  app.setDesktopFileName(QStringLiteral("gvx-app"));
  app.setWindowIcon(QIcon(QStringLiteral(":/gvx-app.svg")));

  LoadTahoma();
  // Without it, the same sans serif as gvx's pictures stands in.
  QFont::insertSubstitution(QString::fromLatin1(kPoliceFenetre), QStringLiteral("DejaVu Sans"));
  QFont police(QString::fromLatin1(kPoliceFenetre));
  police.setPointSize(8);
  police.setStyleHint(QFont::SansSerif);
  QApplication::setFont(police);
  // Some styles give menus a font of their own; at 9 points the menu bar overflows.
  QApplication::setFont(police, "QMenuBar");
  QApplication::setFont(police, "QMenu");

  // Numbers typed into the boxes and shown by the views follow the user's settings as Qt sees them.
  const QString point = QLocale::system().decimalPoint();
  SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
}

}  // namespace gvx
