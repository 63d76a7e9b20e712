#pragma once
// What `gvx render` and `gvx report` share: the names of the view kinds, the
// times typed on the command line, and Qt's start.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "cli/CommandLine.h"
#include "cli/FilterBand.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/Paths.h"
#include "cli/SequenceNote.h"
#include "cli/Terminal.h"
#include "records/PanelTexts.h"
#include "views/AfficheInfos.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

// A view kind from its name (raw, vf, spectrum, weighted, filtered,
// acceleration, displacement, simulated, compliance) or its number 1 to 9.
std::optional<int32_t> ViewNamed(const std::string& texte);

// --view KIND and --filter LOW HIGH, into the options' `view`, `finf` and `fsup`.
template <typename Options>
std::string TakeView(Options& o, const std::string&, const std::vector<std::string>& v) {
  o.view = ViewNamed(v[0]);
  return o.view ? std::string() : "unknown view '" + v[0] + "'";
}
template <typename Options>
OptionRow<Options> ViewRow() {
  return {.names = "--view",
          .label = "--view KIND",
          .help = "raw, vf, spectrum, weighted, filtered, acceleration,\n"
                  "displacement, simulated or compliance (or the view\n"
                  "number 1 to 9)",
          .values = 1,
          .take = TakeView<Options>,
          .missing = "--view needs a kind"};
}
// The compliance view's rule and settings, as typed.
struct ComplianceOptions {
  std::string standard;
  std::optional<double> distance;    // metres
  std::optional<double> microphone;  // Hz
  bool given = false;                // any of the three was given
};
template <typename Options>
std::string TakeCompliance(Options& o, const std::string& name, const std::vector<std::string>& v) {
  o.compliance.given = true;
  if (name == "--standard") {
    o.compliance.standard = v[0];
    return {};
  }
  const auto n = OptionNumber(v[0]);
  if (!n) return name + " needs a number, not '" + v[0] + "'";
  (name == "--distance" ? o.compliance.distance : o.compliance.microphone) = *n;
  return {};
}
// --standard RULE, --distance M and --microphone HZ, into the options' `compliance`.
template <typename Options>
OptionRow<Options> ComplianceRow() {
  return {.names = "--standard --distance --microphone",
          .label = "--standard RULE, --distance M, --microphone HZ",
          .help = "\n"
                  "the compliance view's rule (gvx check --standards lists\n"
                  "them; an airblast rule has no chart), and the distance\n"
                  "in metres or the microphone's lower frequency limit in\n"
                  "Hz when the rule needs one (a point or the user's\n"
                  "decimal separator)",
          .values = 1,
          .take = TakeCompliance<Options>,
          .missing = "--standard, --distance and --microphone need a value",
          .nonEmpty = true};
}
// Why the compliance options are refused for view kind `kind`, or empty:
// required by the compliance view, refused by the others.
std::string ComplianceRefusal(int32_t kind, const ComplianceOptions& c);
// The compliance options into the panel's boxes, where the view's command reads them.
void ComplianceIntoPanel(const ComplianceOptions& c, TextesPanneau& panneau);

template <typename Options>
std::string TakeBand(Options& o, const std::string&, const std::vector<std::string>& v) {
  const std::string refusal = BandRefusal(v[0], v[1]);
  if (!refusal.empty()) return refusal;
  o.finf = v[0];
  o.fsup = v[1];
  return {};
}

// A time as typed on the command line: a point is taken for the user's separator.
std::string TimeText(std::string t);

// Why the time window of the panel's boxes, given on the command line, is refused,
// or empty when it is drawn as given: the window draws the whole record
// instead of a window that ends before it starts or lies outside the record,
// which from the command line is a mistake to report. Reads the loaded record.
std::string WindowRefusal(const TextesPanneau& panneau);

// The application object fonts need, on the offscreen platform without a
// display; Qt's notes about its own set-up stay off standard error, its
// critical messages are shown after `programme`.
void StartQt(const char* programme);

// What gvx render and gvx report do before drawing, from their options
// (sequence, enregistrement, tolerant, tmin, tmax, kind, finf, fsup): the
// firing sequence, the strict load, the typed time window and the view's
// command, the panel filled as the window fills it. Returns 0 with the view
// command's result in `r`, else the exit status after a line naming the record.
template <typename Options>
int PrepareView(const Options& o, TextesPanneau& panneau, const char* programme, CommandResult& r) {
  auto erreur = [&](const std::string& message) { Diagnostic(programme, o.enregistrement + ": " + message); };
  if (o.sequence) {
    Squencedetir1Click(Absolute(*o.sequence));
    NoteSequenceEnd(programme, *o.sequence);
  }
  // The load's raw view is not drawn: only the requested view, after the
  // time boxes are set, counts.
  const CommandResult charge = LoadStrict(Absolute(o.enregistrement), o.tolerant, programme);
  if (!charge.message.empty()) {
    erreur(charge.message);
    return 1;
  }
  if (charge.fillPanel) AfficheInfos(panneau);
  if (o.tmin) panneau.EdtTmin = *o.tmin;
  if (o.tmax) panneau.EdtTmax = *o.tmax;
  if (const std::string fenetre = o.tmin || o.tmax ? WindowRefusal(panneau) : ""; !fenetre.empty()) {
    erreur(fenetre);
    return 2;
  }
  ComplianceIntoPanel(o.compliance, panneau);
  r = RunViewCommand(panneau, o.kind, o.finf, o.fsup);
  if (!r.message.empty()) {
    erreur(r.message);
    return 1;
  }
  if (r.fillPanel) AfficheInfos(panneau);
  return 0;
}

}  // namespace gvx::cli
