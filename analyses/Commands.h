#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "records/PanelTexts.h"

namespace gvx {

// Why a command did nothing. The text of each is the message the window
// shows with OK and gvx prints after the record's name.
enum class Refusal {
  None,
  NoRecord,             // "Sismic Signal not loaded"
  NoRecordOrSequence,   // "Sismic Signal or Blasting Sequence not loaded"
  IncorrectSignal,      // "Incorrect Signal : unable to show the signal"
};

// What a command leaves for its caller once it returns: the window shows the
// refusal, fills the panel and draws the view; gvx prints the refusal.
struct CommandResult {
  Refusal refusal = Refusal::None;
  std::string message;     // the refusal's text; empty when none
  bool fillPanel = false;  // the panel's value boxes are to be filled again
  int32_t view = 0;        // the view kind to draw (TypeAffichage values; 0: none)
  bool redraw = false;     // drawn again from stored arrays, only if still current
};

// The result of a refused command, with its text.
CommandResult Refused(Refusal why);

// Where derived files go: empty (the default) means next to the record, under
// NomEnregistrement; otherwise into this folder, under the record's base name.
void SetOutputFolder(const std::string& dossier);
const std::string& RepertoireSortie();

// The analysis window's commands, Qt-free. File and conversion failures raise
// gvx::Error (FileError, ConversionError) after whatever the command had
// already set; refused preconditions are returned, with nothing done.

// "Sismic Signal" after the browser closed with `chemin` chosen (empty: nothing happens).
CommandResult ChargeEnregistrement(const std::string& chemin);
CommandResult CourbeVitesseFrequenceMenuClick(TextesPanneau& panneau);  // "Velocity Frecuency Curve"
CommandResult FFTClick(TextesPanneau& panneau);                         // "Frecuency Analysis"
CommandResult PonderationClick(TextesPanneau& panneau);                 // "Weighting"
CommandResult FiltreClick(TextesPanneau& panneau);                      // "Filter Signal"
CommandResult AccelerationClick(TextesPanneau& panneau);                // "Acceleration"
CommandResult DeplacementClick(TextesPanneau& panneau);                 // "Displacement"
// What "Displacement" and "Acceleration" compute before writing their files:
// the three velocity channels' displacements (2-100 Hz, velocity counts x ms)
// and accelerations (1-100 Hz, velocity counts per second) in the analysis
// state. Neither marks them computed: only a command that wrote its file does.
void CalculeDeplacements();
void CalculeAccelerations();
CommandResult SimulationdusignalClick(TextesPanneau& panneau);          // "Signal Simulation"
// "Séquence de tir": `fichier` is the file chosen in the open dialog, nullopt when cancelled.
void Squencedetir1Click(const std::optional<std::string>& fichier);
CommandResult Recalagezero1Click(TextesPanneau& panneau);               // "Setting Zero"
CommandResult BtnRedessineClick(TextesPanneau& panneau);                // "Redraw Analysis"
CommandResult BtnSignalBrutClick(TextesPanneau& panneau);               // "Initial Signal"

}  // namespace gvx
