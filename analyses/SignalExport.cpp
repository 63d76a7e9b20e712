#include "analyses/SignalExport.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "analyses/OutputPaths.h"
#include "analyses/Peaks.h"
#include "analyses/WholeFile.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {

// The path as line 2 shows it: one line between double quotes whatever the
// name holds, so the file reads back. Control characters (C0, DEL, and C1
// written in UTF-8) and double quotes become "_"; the file keeps its name.
std::string CheminLigne2(std::string_view chemin) {
  std::string r;
  r.reserve(chemin.size());
  for (size_t i = 0; i < chemin.size(); ++i) {
    const auto c = static_cast<unsigned char>(chemin[i]);
    if (c < 0x20 || c == 0x7F || c == '"') {
      r += '_';
    } else if (c == 0xC2 && i + 1 < chemin.size() && static_cast<unsigned char>(chemin[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(chemin[i + 1]) <= 0x9F) {
      r += '_';
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace

void SauvegardeSignal(const std::string& donnee, const TableauSignalsismique& Voie1,
                      const TableauSignalsismique& Voie2, const TableauSignalsismique& Voie3,
                      const TableauSignalsismique& Voie4) {
  const TableauSignalsismique* voies[4] = {&Voie1, &Voie2, &Voie3, &Voie4};
  const std::string chemin = BaseFichiersDerives() + donnee + ".gvx";
  const bool vitesseUnite = Etat.CoefVitesse == 1.0;

  WholeFile fichier(chemin);
  fichier.Ecrit("\"uc\",\"\"\r\n\"\",\"");
  fichier.Ecrit(CheminLigne2(chemin));
  fichier.Ecrit("\",\"\"\r\n");
  // The "0" goes on the record's own line each time: it never piles up
  // from one export to the next.
  fichier.Ecrit(Etat.LigneEnTete);
  if (vitesseUnite) fichier.Ecrit('0');
  fichier.Ecrit("\r\n");
  fichier.Ecrit(Etat.LigneEchantillonnage);
  fichier.Ecrit("\r\n");
  for (int c = 0; c < 4; ++c) {
    if (c) fichier.Ecrit(',');
    fichier.EcritEntier(ValeurMax(*voies[c]));
  }
  fichier.Ecrit("\r\n");
  for (int c = 0; c < 4; ++c) {
    if (c) fichier.Ecrit(',');
    fichier.EcritEntier(FrequenceduMax(*voies[c]));
  }
  fichier.Ecrit("\r\n");
  if (vitesseUnite) Etat.Sensibilite = "0.0393";
  fichier.Ecrit(Etat.Sensibilite);
  fichier.Ecrit("\r\n");
  const int32_t n = std::clamp(Etat.NombreEchantillons, 0, TailleMaxSignal);
  for (int32_t i = 0; i < n; ++i) {
    // One sample line at a time: four numbers of at most 11 characters each.
    const size_t k = static_cast<size_t>(i);
    char ligne[64];
    char* p = ligne;
    for (const TableauSignalsismique* v : voies) {
      p = std::to_chars(p, ligne + sizeof ligne, (*v)[k]).ptr;
      *p++ = ',';
    }
    p[-1] = '\r';
    *p++ = '\n';
    fichier.Ecrit(std::string_view(ligne, static_cast<size_t>(p - ligne)));
  }
  for (int l = 0; l < 40; ++l) fichier.Ecrit("0,0,0,0\r\n");
  fichier.Termine();
}

}  // namespace gvx
