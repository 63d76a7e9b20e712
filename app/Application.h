#pragma once
#include <QApplication>

#include "canvas/WindowFont.h"

namespace gvx {

// The application's title: the caption of every message box.
inline constexpr const char* kTitreApplication = "Analyse sismique Geovex";

// Sets what every window of the program shares, before any is built: the
// names, the window font (Tahoma 8, loaded from kTahomaFile when the
// system has no Tahoma of its own, DejaVu Sans standing in where neither is
// there; menu bar included), the icon and the user's decimal separator.
void PrepareApplication(QApplication& app);

}  // namespace gvx
