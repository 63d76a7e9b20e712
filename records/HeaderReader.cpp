#include <string>
#include <vector>

#include "common/Conversions.h"
#include "records/FieldSplit.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"

namespace gvx {

using detail::CutField;

namespace {
// Four integer fields of a header line: all four 0 when any one fails.
void FourIntegers(std::string_view ligne, int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
  int32_t v[4];
  detail::SampleFields(ligne, v);
  a = v[0];
  b = v[1];
  c = v[2];
  d = v[3];
}
}  // namespace

// Header reader of the record browser: one row of the record table.
// Only the seven header lines are needed: read a block at a time, so a folder
// of records on a slow medium is listed without reading their samples. Each
// thread has its buffer, so a listing may run beside a load.
void LectureFichierSismique(const std::string& Nom_du_Fichier, EnTeteEnregistrement& enTete) {
  constexpr size_t kBlocEnTete = 4096;
  thread_local std::vector<char> tampon;
  detail::LineSource fichier(Nom_du_Fichier, tampon, detail::LineSource::kMaxLine, kBlocEnTete);
  LectureFichierSismique(fichier, enTete);
}

void LectureFichierSismique(detail::LineSource& fichier, EnTeteEnregistrement& enTete) {
  fichier.Skip(2);

  {
    const std::string_view ligne = fichier.Next();
    int32_t pos = 1;
    std::string_view f[5];
    for (auto& champ : f) champ = CutField(ligne, pos);
    enTete.DateTexte = std::string(f[1]) + "/" + std::string(f[0]) + "/20" + std::string(f[2]);
    enTete.HeureTexte = std::string(f[3]) + " h " + std::string(f[4]) + " min";
    // Each number on its own: 0 when it does not convert.
    if (!TryStrToInt(CutField(ligne, pos), enTete.NumeroEnregistrement)) enTete.NumeroEnregistrement = 0;
    if (!TryStrToInt(CutField(ligne, pos), enTete.NumeroAppareil)) enTete.NumeroAppareil = 0;
  }

  fichier.Skip(1);
  FourIntegers(fichier.Next(), enTete.PicAcoustique, enTete.PicRadial, enTete.PicVertical,
                enTete.PicTransverse);
  FourIntegers(fichier.Next(), enTete.FreqAcoustique, enTete.FreqRadiale, enTete.FreqVerticale,
                enTete.FreqTransverse);

  const std::string_view ligne = fichier.Next();
  int32_t pos = detail::AfterBlanks(ligne);
  enTete.CoefVitesse = CoefVitesseDepuisSensibilite(std::string(CutField(ligne, pos)), enTete.NumeroAppareil);
  enTete.CoefAcoustique = CoefAcoustiqueDepuisAppareil(enTete.NumeroAppareil);
}

}  // namespace gvx
