#include "canvas/WindowFont.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include "canvas/Canvas.h"

namespace gvx {

// Debian's free Tahoma (fonts-wine) has Tahoma's metrics, so the design's
// texts fit their boxes; fontconfig does not read its folder, so it is
// loaded here. A Tahoma the system already knows is taken as it is.
void LoadWindowFont() {
  const QString famille = QString::fromLatin1(kPoliceFenetre);
  if (!QFontDatabase::hasFamily(famille))
    for (const char* fichier : {kTahomaFile, kTahomaBoldFile})
      if (QFile::exists(QString::fromLatin1(fichier))) QFontDatabase::addApplicationFont(QString::fromLatin1(fichier));
  // Without it, the same sans serif as before stands in.
  QFont::insertSubstitution(famille, QStringLiteral("DejaVu Sans"));
}

}  // namespace gvx
