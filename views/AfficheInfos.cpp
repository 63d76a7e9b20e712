#include "views/AfficheInfos.h"

#include <string>

#include "analyses/PeakLines.h"
#include "common/Fixed.h"
#include "records/AnalysisState.h"
#include "records/Quantities.h"
#include "records/RecordReaders.h"

namespace gvx {

void AfficheInfos(TextesPanneau& p) {
  // Date and hour from the first five comma fields of the identification line.
  int32_t pos = 1;
  std::string f[5];
  for (auto& field : f) field = IndiqueDateheure(Etat.LigneEnTete, pos);
  p.EdtDate = f[1] + "/" + f[0] + "/" + f[2];
  p.EdtHeure = f[3] + " h " + f[4] + " min";

  // The peaks as the page heading and gvx info give them too; the panel
  // multiplies the velocities in its own order.
  const PeakLines peaks = RecordPeakLines(MmPerSecondPanel);
  p.EdtAcoustique = peaks.acoustic.ValueText();
  p.Label13 = std::string(peaks.acoustic.unit) + " at";
  p.EdtFacous = peaks.acoustic.HertzText();
  p.EdtRadiale = peaks.radial.ValueText();
  p.EdtFrad = peaks.radial.HertzText();
  p.EdtTransverse = peaks.transverse.ValueText();
  p.EdtFTrans = peaks.transverse.HertzText();
  p.EdtVerticale = peaks.vertical.ValueText();
  p.EdtFvert = peaks.vertical.HertzText();
  // The three motion channels share their unit: "mg at" for an accelerometer.
  p.Label10 = p.Label11 = p.Label12 = std::string(peaks.radial.unit) + " at";

  p.EdtTmin = fixed(0, 5, 3);
  const double fe = Etat.FrequenceEchantillonnage;
  p.EdtTmax = fixed(fe > 0 ? Etat.NombreEchantillons / fe : 0.0, 5, 3);
}

}  // namespace gvx
