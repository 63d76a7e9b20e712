#pragma once
#include <string>

#include "analyses/Commands.h"
#include "cli/Terminal.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/LoadDefaults.h"
#include "records/PanelTexts.h"

namespace gvx::cli {

// The window's load, as gvx takes it: the window loads a record whose header
// fields do not convert with their defaults (a JPEG given by mistake shows as
// a record of zeros); gvx refuses it instead, naming the file and the fields,
// so that no file is derived from it and the exit status tells. With
// `tolerant` (--lenient) it is read as the window reads it, and one line on
// standard error after `programme` names the fields.
inline void ChargeStricte(ContexteCommande& ctx, const std::string& chemin, bool tolerant = false,
                          const char* programme = "gvx") {
  ChargeEnregistrement(ctx, chemin);
  if (!Etat.SignalCharge || Etat.DefautsEnTete.empty()) return;
  if (!tolerant) {
    Etat.SignalCharge = false;
    throw Error(TexteDefauts(chemin, Etat.DefautsEnTete) + "; --lenient reads it so");
  }
  Etat.DefautsAcceptes = true;
  Diagnostic(programme, TexteDefautsAcceptes(chemin, Etat.DefautsEnTete));
}

// The strict load for a command that only reads the record: a refusal
// ("Incorrect Signal ...") becomes an error naming the file.
inline void ChargeOuErreur(const std::string& chemin, bool tolerant = false, const char* programme = "gvx") {
  TextesPanneau panneau;
  std::string refus;
  ContexteCommande ctx{panneau, [&](const std::string& m) { refus = m; }, [] {}, [](int32_t) {}};
  ChargeStricte(ctx, chemin, tolerant, programme);
  if (!refus.empty()) throw Error("\"" + chemin + "\": " + refus);
}

}  // namespace gvx::cli
