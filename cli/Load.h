#pragma once
#include <string>

#include "analyses/Commands.h"
#include "analyses/Measurable.h"
#include "cli/Terminal.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/LoadDefaults.h"

namespace gvx::cli {

// The window's load, as gvx takes it: the window loads a record whose header
// fields do not convert with their defaults (a JPEG given by mistake shows as
// a record of zeros); gvx refuses it instead, naming the file and the fields,
// so that no file is derived from it and the exit status tells. With
// `tolerant` (--lenient) it is read as the window reads it, and one line on
// standard error after `programme` names the fields. Returns the load's
// result: its refusal ("Incorrect Signal ...") is the caller's to print.
// Sample lines that do not convert are such fallbacks. A record whose
// velocities are not finite numbers is refused either way.
inline CommandResult LoadStrict(const std::string& chemin, bool tolerant = false, const char* programme = "gvx") {
  CommandResult r = ChargeEnregistrement(chemin);
  if (!Etat.SignalCharge) return r;
  if (!Etat.DefautsEnTete.empty()) {
    if (!tolerant) {
      Etat.SignalCharge = false;
      throw Error(FallbackRefusal(chemin, Etat.DefautsEnTete) + "; --lenient reads it so");
    }
    Etat.DefautsAcceptes = true;
    Diagnostic(programme, AcceptedFallbackText(chemin, Etat.DefautsEnTete));
  }
  // Infinite velocities are no reading of the record at all, lenient or not.
  if (const std::string probleme = NonFiniteVelocities(); !probleme.empty()) {
    Etat.SignalCharge = false;
    throw Error("Record \"" + chemin + "\": " + probleme);
  }
  return r;
}

// The strict load for a command that only reads the record: a refusal
// ("Incorrect Signal ...") becomes an error naming the file.
inline void LoadOrThrow(const std::string& chemin, bool tolerant = false, const char* programme = "gvx") {
  const CommandResult r = LoadStrict(chemin, tolerant, programme);
  if (!r.message.empty()) throw Error("\"" + chemin + "\": " + r.message);
}

}  // namespace gvx::cli
