#pragma once
#include <QApplication>

namespace gvx {

// The application's title: the caption of every message box.
inline constexpr const char* kTitreApplication = "Analyse sismique Geovex";

// Debian's free Tahoma, from the fonts-wine package (outside fontconfig's folders).
inline constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
inline constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";

// Sets what every window of the program shares, before any is built: the
// names, the window font (Tahoma 8, loaded from kTahomaFile when the
// system has no Tahoma of its own, DejaVu Sans standing in where neither is
// there; menu bar included), the icon and the user's decimal separator.
void PrepareApplication(QApplication& app);

}  // namespace gvx
