#include <utility>
#include <vector>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/Equipment.h"
#include "records/FieldSplit.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"

namespace gvx {

using detail::CutField;

namespace {

// What a load starts from, before its file is opened.
void Prepare(EtatAnalyse& e) {
  e.SignalIncorrect = false;
  e.DefautsEnTete.clear();
  e.Fallbacks.clear();
  e.DefautsAcceptes = false;
  e.NomEnregistrement = NameWithoutExtension(e.CheminEnregistrement);
}

void Read(EtatAnalyse& e, detail::LineSource& fichier) {
  // The text follows each item, so it holds what was found if the read stops.
  auto ajoute = [&e](Fallback f) {
    e.Fallbacks.items.push_back(std::move(f));
    e.DefautsEnTete = FallbackText(e.Fallbacks.items);
  };
  auto defaut = [&ajoute](HeaderField champ, std::string_view texte) {
    ajoute({champ, std::string(texte.substr(0, 40))});
  };
  fichier.Skip(2);
  e.LigneEnTete.assign(fichier.Next());

  // Identification line: fields 6 and 7, both 0 unless both convert.
  e.NumeroEnregistrement = 0;
  e.NumeroAppareil = 0;
  {
    int32_t pos = 1;
    for (int k = 0; k < 5; ++k) CutField(e.LigneEnTete, pos);
    int32_t enregistrement = 0, appareil = 0;
    if (TryStrToInt(CutField(e.LigneEnTete, pos), enregistrement) &&
        TryStrToInt(CutField(e.LigneEnTete, pos), appareil)) {
      e.NumeroEnregistrement = enregistrement;
      e.NumeroAppareil = appareil;
    } else {
      defaut(HeaderField::RecordNumbers, e.LigneEnTete);
    }
  }

  // Sampling line: rate (at least 1024) and sample count.
  e.LigneEchantillonnage.assign(fichier.Next());
  int32_t frequence = 1024, nombre = 1;
  bool nombreLu = false;
  {
    int32_t pos = 1;
    CutField(e.LigneEchantillonnage, pos);
    CutField(e.LigneEchantillonnage, pos);
    const bool frequenceLue = TryStrToInt(CutField(e.LigneEchantillonnage, pos), frequence);
    // The rate as stated, whatever is kept: a verdict needs the record's own.
    if (frequenceLue) e.Fallbacks.statedRate = frequence;
    if (frequenceLue && TryStrToInt(CutField(e.LigneEchantillonnage, pos), nombre)) {
      // Taken as 1024, every frequency of such a record is off by the ratio:
      // a fallback like the others, so gvx refuses it unless told otherwise.
      if (frequence < 1024) {
        ajoute({HeaderField::SamplingRate, {}, frequence, 1024});
        frequence = 1024;
      }
      nombreLu = true;
    } else {
      frequence = 1024;
      nombre = 1;
      defaut(HeaderField::SamplingLine, e.LigneEchantillonnage);
    }
  }
  e.FrequenceEchantillonnage = frequence;
  if (nombre < 0 || nombre > TailleMaxSignal) {
    // The channels hold 32768 samples: refuse the record, leave them cleared.
    e.NombreEchantillons = 0;
    e.TailleFFT = ChoixTailleFFT(0);
    throw Error("Record \"" + e.CheminEnregistrement + "\": sample count " + IntToStr(nombre) +
                " is outside 0 .. 32768");
  }
  e.NombreEchantillons = nombre;
  e.TailleFFT = ChoixTailleFFT(nombre);
  // A record without samples has nothing to show or analyse.
  e.SignalIncorrect = nombre == 0;

  // Lines 5 and 6 are not used; line 7 gives the sensitivity.
  fichier.Skip(2);
  {
    const std::string_view ligne = fichier.Next();
    int32_t pos = detail::AfterBlanks(ligne);
    e.Sensibilite.assign(CutField(ligne, pos));
  }
  e.CoefVitesse = CoefVitesseDepuisSensibilite(e.Sensibilite, e.NumeroAppareil);
  if (!HoldsAccelerations(e.NumeroAppareil) && !SensibiliteLisible(e.Sensibilite))
    defaut(HeaderField::Sensitivity, e.Sensibilite);
  e.CoefAcoustique = CoefAcoustiqueDepuisAppareil(e.NumeroAppareil);

  // Samples; equipment 0 has no microphone: its acoustic column is discarded.
  const bool sansAcoustique = e.NumeroAppareil == 0;
  // Sample lines that do not convert read as zeros, as the window always read
  // them; they are named, since zeros at a peak change every verdict.
  Fallback illisibles{HeaderField::SampleLines, {}, 0, 0};
  int32_t i = 0;
  for (; i < nombre && !fichier.AtEnd(); ++i) {
    int32_t v[4];
    const std::string_view ligne = fichier.Next();
    // The empty text past the last line end is no sample line.
    if (ligne.empty() && fichier.AtEnd()) break;
    if (!detail::SampleFields(ligne, v) && illisibles.taken++ == 0) {
      illisibles.stated = i + 8;  // seven header lines come first
      illisibles.text.assign(ligne.substr(0, 40));
    }
    const auto k = static_cast<size_t>(i);
    e.VoieAcoustique[k] = sansAcoustique ? 0 : v[0];
    e.VoieRadiale[k] = v[1];
    e.VoieVerticale[k] = v[2];
    e.VoieTransverse[k] = v[3];
  }
  if (illisibles.taken > 0) ajoute(std::move(illisibles));
  // A file cut short (a copy still running, a full card) reads as zeros in
  // the window; gvx is told so it derives nothing from a half record.
  if (i < nombre && nombreLu)
    ajoute({HeaderField::SampleCount, {}, nombre, i});
  // Missing sample lines read as zeros; the transform's tail is zero too.
  for (; i < e.TailleFFT; ++i) {
    const auto k = static_cast<size_t>(i);
    e.VoieAcoustique[k] = e.VoieRadiale[k] = e.VoieVerticale[k] = e.VoieTransverse[k] = 0;
  }
}

}  // namespace

// Analysis reader: fills the analysis state from the record named by
// CheminEnregistrement (the caller has cleared the channels).
const ReadFallbacks& LectureFichierSismique() {
  Prepare(Etat);
  static std::vector<char> tampon;  // kept from one load to the next
  detail::LineSource fichier(Etat.CheminEnregistrement, tampon);
  Read(Etat, fichier);
  return Etat.Fallbacks;
}

// The same from lines already open (bytes in memory for tests and fuzzing).
const ReadFallbacks& LectureFichierSismique(detail::LineSource& fichier) {
  Prepare(Etat);
  Read(Etat, fichier);
  return Etat.Fallbacks;
}

}  // namespace gvx
