/*
 * Helpers for the gvx programs that draw views. StartQt creates one headless Qt application and
 * routes Qt's errors to standard error under the programme name it was given. ViewNamed turns a
 * view's name or number into its kind, and ComplianceRefusal and WindowRefusal return an empty
 * text when the options fit, or else the message. WindowRefusal checks the time window against the
 * record already loaded in Etat.
 */
#include "cli/ViewPrograms.h"

#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cli/Terminal.h"
#include "common/Conversions.h"
#include "common/DecimalSeparator.h"
#include "common/Fixed.h"
#include "common/Round.h"
#include "records/AnalysisState.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"
#include "views/ComplianceChart.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

namespace {
// Set by StartQt and used as the prefix of every Qt message passed on.
const char* g_programme = "gvx";

void FiltreMessagesQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug, info and warning messages are dropped; only the more severe ones reach standard error.
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  Diagnostic(g_programme, message.toStdString());
}
}  // namespace

std::optional<int32_t> ViewNamed(const std::string& texte) {
  // The text is tried as a name first, then as a number, and a number is accepted only if it names
  // a view kind.
  if (const ViewKind* v = FindViewKind(texte)) return v->kind;
  int32_t n = 0;
  if (TryStrToInt(texte, n) && FindViewKind(n)) return n;
  return std::nullopt;
}

std::string ComplianceRefusal(int32_t kind, const ComplianceOptions& c) {
  // For any other view, the compliance options are refused only when given.
  if (kind != VueConformite)
    return c.given ? "--standard, --distance and --microphone are for the compliance view only" : "";
  if (c.standard.empty()) return "the compliance view needs --standard RULE";
  const standards::Rule* r = standards::FindRule(c.standard);
  if (!r) return "no rule named '" + c.standard + "' (gvx check --standards lists them)";
  if (!HasComplianceChart(*r)) return "rule " + r->name + " limits the air overpressure: it has no compliance chart";
  return standards::MissingSettings({r}, {c.distance, c.microphone});
}

void ComplianceIntoPanel(const ComplianceOptions& c, TextesPanneau& panneau) {
  panneau.RegleConformite = c.standard;
  panneau.DistanceConformite = c.distance;
  panneau.MicrophoneConformite = c.microphone;
}

// Takes the text by value and replaces each decimal point in the copy with the separator
// DecimalSeparator returns.
std::string TimeText(std::string t) {
  const char sep = DecimalSeparator();
  if (sep != '.')
    for (char& c : t)
      if (c == '.') c = sep;
  return t;
}

std::string WindowRefusal(const TextesPanneau& panneau) {
  double tmin = 0, tmax = 0;
  // A box that is not a number is the view's own error.
  if (!TryStrToFloat(panneau.EdtTmin, tmin) || !TryStrToFloat(panneau.EdtTmax, tmax)) return {};
  const int32_t fe = Etat.FrequenceEchantillonnage, n = Etat.NombreEchantillons;
  // The samples the traces would take, with their corrections.
  const int64_t i0 = std::max<int64_t>(Round64(tmin * fe), 0);
  int64_t i1 = Round64(tmax * fe);
  if (i1 > Etat.TailleFFT) i1 = n - 1;
  i1 = std::min<int64_t>(i1, TailleMaxSignal - 1);
  // Accepted when the window starts before it ends, starts inside the record and spans two
  // samples. At 1024 Hz, 0 to 0.001 s gives i0 0 and i1 1, and is accepted.
  if (tmin < tmax && i0 < n && i1 - i0 >= 1) return {};
  const std::string fenetre = "the time window " + panneau.EdtTmin + " to " + panneau.EdtTmax + " s ";
  if (i0 >= n || tmax <= 0)
    return fenetre + "lies outside the record (0 to " + fixed(fe > 0 ? static_cast<double>(n) / fe : 0.0, 7, 3) +
           " s)";
  if (tmin >= tmax) return fenetre + "does not end after it starts";
  return fenetre + "holds less than two samples";
}

void StartQt(const char* programme) {
  // A second call does nothing and keeps the first programme name.
  if (QGuiApplication::instance()) return;
  g_programme = programme;
  // Qt uses the offscreen platform unless the environment chooses another, so no display is
  // needed.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(FiltreMessagesQt);
  // Static, because the QGuiApplication keeps references to argc and argv for as long as it lives,
  // and it is itself static, living until the program ends.
  static int argc = 1;
  static char nom[] = "gvx";
  static char* argv[] = {nom, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace gvx::cli
