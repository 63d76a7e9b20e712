// "Filter Signal": the four channels between the panel's two band edges,
// recomputed and exported at every request.
#include "analyses/BandFilter.h"
#include "analyses/CommandHelpers.h"
#include "analyses/Masks.h"
#include "analyses/SignalExport.h"
#include "records/AnalysisState.h"

namespace gvx {

// Filters the four channels between EdtFinf and EdtFsup, exports them, draws view 5.
CommandResult FiltreClick(TextesPanneau& panneau) {
  if (!Etat.SignalCharge) return {};
  // The conversion comes first: only texts that are whole numbers reach the
  // file name below, and a bad text stops the command before anything changes.
  FiltreSignalBrut(panneau);
  const std::string label = "filtre" + panneau.EdtFinf + panneau.EdtFsup + "Hz";
  FiltrageBande(Etat.VoieAcoustique, Etat.DFTFiltreeAcoustique, Etat.MasqueFiltre, Etat.VoieFiltreeAcoustique);
  FiltrageBande(Etat.VoieRadiale, Etat.DFTFiltreeRadiale, Etat.MasqueFiltre, Etat.VoieFiltreeRadiale);
  FiltrageBande(Etat.VoieVerticale, Etat.DFTFiltreeVerticale, Etat.MasqueFiltre, Etat.VoieFiltreeVerticale);
  FiltrageBande(Etat.VoieTransverse, Etat.DFTFiltreeTransverse, Etat.MasqueFiltre, Etat.VoieFiltreeTransverse);
  Etat.FiltreCalcule = true;
  SauvegardeSignal(label, Etat.VoieFiltreeAcoustique, Etat.VoieFiltreeRadiale, Etat.VoieFiltreeVerticale,
                   Etat.VoieFiltreeTransverse);
  Etat.TypeAffichage = VueFiltree;
  return Draw(VueFiltree);
}

}  // namespace gvx
