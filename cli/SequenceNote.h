#pragma once
#include <string>

#include "analyses/FiringSequence.h"
#include "cli/Terminal.h"
#include "common/Conversions.h"

namespace gvx::cli {

// After "Séquence de tir": one line on standard error when a negative time
// ended the firing list, so that holes written after it are not dropped unseen.
inline void NoteSequenceEnd(const std::string& programme, const std::string& fichier) {
  const FinListeSequence& fin = FinDerniereSequence();
  if (fin.ligne == 0) return;
  Diagnostic(programme, fichier + ": the firing list ends at the negative time on line " + IntToStr(fin.ligne) +
                            "; " + IntToStr(fin.lignesIgnorees) +
                            (fin.lignesIgnorees == 1 ? " later line was" : " later lines were") + " not used");
}

}  // namespace gvx::cli
