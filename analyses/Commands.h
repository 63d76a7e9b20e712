#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/PanelTexts.h"

namespace gvx {

// What a command needs from the window around it. The windows bind these to
// widgets; gvx binds them to standard error and to the PNG renderer.
struct ContexteCommande {
  TextesPanneau& Panneau;
  // A precondition message ("Sismic Signal not loaded", ...), shown with OK.
  std::function<void(const std::string&)> AfficheMessage;
  // Fills the panel's value boxes after a load or "Setting Zero".
  std::function<void()> AfficheInfos;
  // Draws the view of the given kind (TypeAffichage values) from the stored arrays.
  std::function<void(int32_t)> DessineVue;
};

// Where derived files go: empty (the default) means next to the record, under
// NomEnregistrement; otherwise into this folder, under the record's base name.
void DefinitRepertoireSortie(const std::string& dossier);
const std::string& RepertoireSortie();

// The analysis window's commands, Qt-free. File and conversion failures raise
// gvx::Error (FileError, ConversionError) after whatever the command had
// already set; refused preconditions go through AfficheMessage.

// "Sismic Signal" after the browser closed with `chemin` chosen (empty: nothing happens).
void ChargeEnregistrement(ContexteCommande& ctx, const std::string& chemin);
void CourbeVitesseFrequenceMenuClick(ContexteCommande& ctx);   // "Velocity Frecuency Curve"
void FFTClick(ContexteCommande& ctx);                          // "Frecuency Analysis"
void PonderationClick(ContexteCommande& ctx);                  // "Weighting"
void FiltreClick(ContexteCommande& ctx);                       // "Filter Signal"
void AccelerationClick(ContexteCommande& ctx);                 // "Acceleration"
void DeplacementClick(ContexteCommande& ctx);                  // "Displacement"
void SimulationdusignalClick(ContexteCommande& ctx);           // "Signal Simulation"
// "Séquence de tir": `fichier` is the file chosen in the open dialog, nullopt when cancelled.
void Squencedetir1Click(ContexteCommande& ctx, const std::optional<std::string>& fichier);
void Recalagezero1Click(ContexteCommande& ctx);                // "Setting Zero"
void BtnRedessineClick(ContexteCommande& ctx);                 // "Redraw Analysis"
void BtnSignalBrutClick(ContexteCommande& ctx);                // "Initial Signal"

}  // namespace gvx
