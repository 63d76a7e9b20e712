#include "browser/RecordTable.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "records/Quantities.h"

namespace gvx {

namespace {

bool FinitParGvx(const char* nom, size_t longueur) {
  if (longueur < 4) return false;
  const char* f = nom + longueur - 4;
  return f[0] == '.' && (f[1] == 'g' || f[1] == 'G') && (f[2] == 'v' || f[2] == 'V') &&
         (f[3] == 'x' || f[3] == 'X');
}

// Velocity of a peak in mm/s; equipment 106 records accelerations in mg.
std::string Vitesse(int32_t pic, const EnTeteEnregistrement& h) {
  if (h.NumeroAppareil == 106) return fixed(Milligals(pic, h.CoefVitesse), 4, 1);
  return fixed(MmPerSecond(pic, h.CoefVitesse), 4, 1);
}

std::string Frequence(int32_t dixiemes) { return fixed(dixiemes / 10.0, 4, 0); }

}  // namespace

const LigneTable& TitresColonnes() {
  static const LigneTable titres = {"File Name", "Equipment Number", "Record Number", "Date", "Hour",
                                    "Acc (dB)",  "Acc (Pa)",         "F acc",         "V rad", "F rad",
                                    "V trans",   "F trans",          "V vert",        "F vert"};
  return titres;
}

LigneTable LigneEnregistrement(const std::string& nom, const EnTeteEnregistrement& h) {
  LigneTable l;
  l[0] = nom;
  l[1] = IntToStr(h.NumeroAppareil);
  l[2] = IntToStr(h.NumeroEnregistrement);
  l[3] = h.DateTexte;
  l[4] = h.HeureTexte;
  if (h.CoefAcoustique == 1.0) {
    l[5] = fixed(DecibelsOr(h.PicAcoustique, kNoPressureShows0dB), 4, 0) + " dB";
    l[6] = fixed(h.PicAcoustique, 4, 0);
  } else {
    l[5] = fixed(h.PicAcoustique * h.CoefAcoustique / 1000, 4, 0) + " kPa";
    l[6] = fixed(h.PicAcoustique * h.CoefAcoustique, 6, 0);
  }
  l[7] = Frequence(h.FreqAcoustique);
  l[8] = Vitesse(h.PicRadial, h);
  l[9] = Frequence(h.FreqRadiale);
  l[10] = Vitesse(h.PicTransverse, h);
  l[11] = Frequence(h.FreqTransverse);
  l[12] = Vitesse(h.PicVertical, h);
  l[13] = Frequence(h.FreqVerticale);
  return l;
}

LigneTable LectureLigne(const std::string& dossier, const std::string& nom) {
  EnTeteEnregistrement enTete;
  LectureFichierSismique(dossier + nom, enTete);
  return LigneEnregistrement(nom, enTete);
}

LigneTable LigneNomSeul(const std::string& nom) {
  LigneTable l;
  l[0] = nom;
  return l;
}

std::vector<std::string> ListeEnregistrements(const std::string& dossier) {
  const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dossier.c_str()), ::closedir);
  if (!d) throw FileError("Cannot read the folder \"" + dossier + "\": " + std::strerror(errno));
  const int fd = ::dirfd(d.get());
  std::vector<std::string> noms;
  errno = 0;
  while (const dirent* e = ::readdir(d.get())) {
    const size_t n = std::strlen(e->d_name);
    if (!FinitParGvx(e->d_name, n)) continue;
    bool fichier = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      // Follow links; a dangling link or a link loop is not a record.
      struct stat st;
      fichier = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    if (fichier) noms.emplace_back(e->d_name, n);
    errno = 0;
  }
  if (errno != 0) throw FileError("Cannot read the folder \"" + dossier + "\": " + std::strerror(errno));
  // std::string compares as unsigned bytes: the same order in every locale.
  std::sort(noms.begin(), noms.end());
  return noms;
}

std::string RepertoireAvecSeparateur(const std::string& dossier) {
  if (!dossier.empty() && dossier.back() == '/') return dossier;
  return dossier + "/";
}

bool ListeFraiche(const std::string& repertoire, const std::string& dossierCourant) {
  return repertoire == dossierCourant || repertoire == dossierCourant + "/";
}

void LectureLignes(const std::string& repertoire, const std::vector<std::string>& noms, size_t debut, size_t fin,
                  int fils, std::vector<LigneTable>& lignes, std::vector<std::string>& messages, size_t decalage) {
  fin = std::min(fin, noms.size());
  const size_t n = fin > debut ? fin - debut : 0;
  lignes.assign(n + decalage, LigneTable{});
  messages.assign(n, std::string());
  // Record k of every `pas` from `premier`; the rows keep the order of the names.
  auto lit = [&](size_t premier, size_t pas) {
    for (size_t k = premier; k < n; k += pas) {
      const std::string& nom = noms[debut + k];
      try {
        lignes[k + decalage] = LectureLigne(repertoire, nom);
      } catch (const std::exception& e) {
        lignes[k + decalage] = LigneNomSeul(nom);
        messages[k] = e.what();
        if (messages[k].empty()) messages[k] = nom;
      }
    }
  };
  // Opening thousands of small files waits on the kernel: a few readers overlap it.
  const size_t pas = n < 32 ? 1 : static_cast<size_t>(std::clamp(fils, 1, 8));
  std::vector<std::thread> lecteurs;
  for (size_t t = 1; t < pas; ++t) lecteurs.emplace_back(lit, t, pas);
  lit(0, pas);
  for (auto& l : lecteurs) l.join();
}

std::vector<LigneTable> TableDossier(const std::string& dossier, std::vector<std::string>* erreurs, int fils) {
  const std::string repertoire = RepertoireAvecSeparateur(dossier);
  const std::vector<std::string> noms = ListeEnregistrements(repertoire);
  std::vector<LigneTable> table;
  std::vector<std::string> messages;
  LectureLignes(repertoire, noms, 0, noms.size(), fils, table, messages, 1);
  table[0] = TitresColonnes();
  if (erreurs)
    for (auto& m : messages)
      if (!m.empty()) erreurs->push_back(std::move(m));
  return table;
}

}  // namespace gvx
