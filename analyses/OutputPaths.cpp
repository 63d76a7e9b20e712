/*
 * Holds the output folder for derived files and builds, from it and the record's name, the base
 * name those files are written under.
 */
#include "analyses/OutputPaths.h"

#include "analyses/Commands.h"
#include "records/AnalysisState.h"

namespace gvx {

namespace {
std::string g_repertoire;
}  // namespace

void SetOutputFolder(const std::string& dossier) { g_repertoire = dossier; }

const std::string& RepertoireSortie() { return g_repertoire; }

std::string BaseFichiersDerives() {
  const std::string& nom = Etat.NomEnregistrement;
  if (g_repertoire.empty()) return nom;
  // Both separators count: for example, folder "out" and record "d:\m\a.dat" give "out/a.dat".
  const size_t slash = nom.find_last_of("/\\");
  const std::string fichier = slash == std::string::npos ? nom : nom.substr(slash + 1);
  std::string base = g_repertoire;
  if (base.back() != '/') base.push_back('/');
  return base + fichier;
}

}  // namespace gvx
