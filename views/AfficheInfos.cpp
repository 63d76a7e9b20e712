#include "views/AfficheInfos.h"

#include <cmath>
#include <string>

#include "analyses/Peaks.h"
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

  const int32_t pa = ValeurMax(Etat.VoieAcoustique);
  if (Etat.CoefAcoustique == 1.0) {
    const double level = DecibelsOr(pa, kNoPressureShows94dB);
    p.Label13 = "dB at";
    p.EdtAcoustique = fixed(level, 4, 0);
  } else {
    const double kpa = pa > 0 ? KiloPascals(pa, Etat.CoefAcoustique) : 0.0;
    p.Label13 = "kPa at";
    p.EdtAcoustique = fixed(kpa, 4, 2);
  }
  p.EdtFacous = fixed(FrequenceduMax(Etat.VoieAcoustique) / 10.0, 4, 1);

  auto ground = [&](const TableauSignalsismique& voie, std::string& peak, std::string& freq) {
    const int32_t v = ValeurMax(voie);
    peak = Etat.NumeroAppareil == 106 ? fixed(Milligals(v, Etat.CoefVitesse), 4, 1)
                                      : fixed(MmPerSecondPanel(v, Etat.CoefVitesse), 4, 1);
    freq = fixed(FrequenceduMax(voie) / 10.0, 4, 1);
  };
  ground(Etat.VoieRadiale, p.EdtRadiale, p.EdtFrad);
  ground(Etat.VoieTransverse, p.EdtTransverse, p.EdtFTrans);
  ground(Etat.VoieVerticale, p.EdtVerticale, p.EdtFvert);
  // Equipment 106 records accelerations: its peaks are mg and are labelled so.
  const char* unite = Etat.NumeroAppareil == 106 ? "mg at" : "mm/s at";
  p.Label10 = p.Label11 = p.Label12 = unite;

  p.EdtTmin = fixed(0, 5, 3);
  const double fe = Etat.FrequenceEchantillonnage;
  p.EdtTmax = fixed(fe > 0 ? Etat.NombreEchantillons / fe : 0.0, 5, 3);
}

}  // namespace gvx
