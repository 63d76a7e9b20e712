#pragma once
// A record as a load leaves it in the analysis state, without a file, and the
// same record's text for the tests that load it from a file: the one set-up
// of the view, report and analyses tests.
#include <cstdint>
#include <functional>
#include <string>

#include "records/AnalysisState.h"
#include "records/RecordReaders.h"

namespace gvxtest {

// Counts of one sample: (channel 0..3 in file order acoustic, radial,
// vertical, transverse; sample index) -> counts.
using SampleSource = std::function<int32_t(int, int32_t)>;

struct RecordShape {
  int32_t fs = 1024;  // samples per second
  int32_t n = 4096;   // samples per channel
  int32_t appareil = 5;
  std::string sensibilite = "0.0625";
  SampleSource voie = [](int, int32_t) { return 0; };
};

// Fills the analysis state as a load of a record of that shape named `nom`
// would: reset first, the raw view shown, the derived constants computed.
inline void LoadRecord(const RecordShape& r, const std::string& nom = "") {
  using namespace gvx;
  ReinitialiseEtat();
  Etat.SignalCharge = true;
  Etat.TypeAffichage = VueSignalBrut;
  Etat.NomEnregistrement = nom;
  Etat.CheminEnregistrement = nom + ".gvx";
  Etat.LigneEnTete = "12,3,18,10,30,7," + std::to_string(r.appareil);
  Etat.LigneEchantillonnage = "0,0," + std::to_string(r.fs) + "," + std::to_string(r.n);
  Etat.Sensibilite = r.sensibilite;
  Etat.NumeroEnregistrement = 7;
  Etat.NumeroAppareil = r.appareil;
  Etat.FrequenceEchantillonnage = r.fs;
  Etat.NombreEchantillons = r.n;
  Etat.TailleFFT = ChoixTailleFFT(r.n);
  Etat.PasFrequence = static_cast<double>(r.fs) / Etat.TailleFFT;
  Etat.CoefVitesse = CoefVitesseDepuisSensibilite(r.sensibilite, r.appareil);
  Etat.CoefAcoustique = CoefAcoustiqueDepuisAppareil(r.appareil);
  TableauSignalsismique* voies[4] = {&Etat.VoieAcoustique, &Etat.VoieRadiale, &Etat.VoieVerticale,
                                     &Etat.VoieTransverse};
  for (int c = 0; c < 4; ++c)
    for (int32_t i = 0; i < r.n; ++i) (*voies[c])[static_cast<size_t>(i)] = r.voie(c, i);
}

// The text of a record of that shape in the seven-header-line layout, CR LF;
// `chemin` is the name its second line gives.
inline std::string RecordText(const std::string& chemin, const RecordShape& r) {
  std::string t = "\"uc\",\"\"\r\n\"\",\"" + chemin + "\",\"\"\r\n";
  t += "12,3,18,10,30,7," + std::to_string(r.appareil) + "\r\n";
  t += "0,0," + std::to_string(r.fs) + "," + std::to_string(r.n) + "\r\n";
  t += "0,0,0,0\r\n0,0,0,0\r\n" + r.sensibilite + "\r\n";
  for (int32_t i = 0; i < r.n; ++i) {
    for (int c = 0; c < 4; ++c) {
      if (c) t += ',';
      t += std::to_string(r.voie(c, i));
    }
    t += "\r\n";
  }
  return t;
}

}  // namespace gvxtest
