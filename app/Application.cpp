#include "app/Application.h"

#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QString>

#include "canvas/Canvas.h"
#include "common/DecimalSeparator.h"

// The icon's resource lives in a static library: registered by hand.
static void RessourcesIcone() { Q_INIT_RESOURCE(appicon); }

namespace gvx {

void PrepareApplication(QApplication& app) {
  RessourcesIcone();
  app.setApplicationName(QString::fromLatin1(kTitreApplication));
  app.setDesktopFileName(QStringLiteral("gvx-app"));
  app.setWindowIcon(QIcon(QStringLiteral(":/gvx-app.svg")));

  LoadWindowFont();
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
