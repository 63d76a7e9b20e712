#include "sitelaw/RecordPeaks.h"

#include <algorithm>
#include <cmath>

#include "analyses/Peaks.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/Quantities.h"
#include "records/RecordReaders.h"

namespace gvx::sitelaw {

RecordPeaks PeaksOfLoadedRecord() {
  RecordPeaks p;
  p.equipment = Etat.NumeroAppareil;
  const int32_t peak =
      std::max({ValeurMax(Etat.VoieRadiale), ValeurMax(Etat.VoieTransverse), ValeurMax(Etat.VoieVerticale)});
  // The panel's order of multiplication, so the peak is the one `gvx info` shows.
  p.component = MmPerSecondPanel(peak, Etat.CoefVitesse);
  if (!HoldsAccelerations(Etat.NumeroAppareil)) {
    const SommeVectorielle s = SommeVectorielleMax(Etat.VoieRadiale, Etat.VoieTransverse, Etat.VoieVerticale);
    p.vectorSum = MmPerSecond(std::sqrt(static_cast<double>(s.carre)), Etat.CoefVitesse);
  }
  p.overpressure = ValeurMax(Etat.VoieAcoustique) * Etat.CoefAcoustique;
  // Day, month and year as the panel writes them from line 3.
  int32_t pos = 1;
  std::string f[3];
  for (auto& field : f) field = IndiqueDateheure(Etat.LigneEnTete, pos);
  p.date = f[1] + "/" + f[0] + "/" + f[2];
  return p;
}

}  // namespace gvx::sitelaw
