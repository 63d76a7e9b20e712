#pragma once
#include <QApplication>

namespace gvx {

// The application's title: the caption of every message box.
inline constexpr const char* kTitreApplication = "Analyse sismique Geovex";

// Sets what every window of the program shares, before any is built: the
// names, the window font (Tahoma 8, DejaVu Sans standing in where Tahoma is
// missing, menu bar included), the icon and the user's decimal separator.
void PrepareApplication(QApplication& app);

}  // namespace gvx
