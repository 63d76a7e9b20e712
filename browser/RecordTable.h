#pragma once
#include <array>
#include <string>
#include <vector>

#include "records/RecordReaders.h"

namespace gvx {

// The record table has this many columns: the file name and 13 header values.
constexpr int kColonnesTable = 14;

// One row of the record table, every cell a text.
using LigneTable = std::array<std::string, kColonnesTable>;

// The 14 column titles, row 0 of the table.
const LigneTable& TitresColonnes();

// The row of one record: its file name (without folder) and its header
// values, numbers in the user's decimal separator.
LigneTable LigneEnregistrement(const std::string& nom, const EnTeteEnregistrement& enTete);

// The record row of the file `nom` of folder `dossier` (which ends with "/"),
// read with the header reader. Raises FileError when the file cannot be read.
LigneTable LectureLigne(const std::string& dossier, const std::string& nom);

// A row that holds only the file name: a record that could not be read.
LigneTable LigneNomSeul(const std::string& nom);

// The names of the records of a folder: regular files (links followed) whose
// names end in ".gvx" in any case, hidden ones included, sorted in the byte
// order of their names. Raises FileError when the folder cannot be read.
std::vector<std::string> ListeEnregistrements(const std::string& dossier);

// The folder with "/" appended unless it already ends with one:
// RepertoireEnregistrements.
std::string RepertoireAvecSeparateur(const std::string& dossier);

// True when the list built from `repertoire` (RepertoireEnregistrements) is
// still that of the tree's current folder `dossierCourant`.
bool ListeFraiche(const std::string& repertoire, const std::string& dossierCourant);

// The rows of the records noms[debut .. fin - 1] of `repertoire` (ending with
// "/"), read by up to `fils` threads at once, in the order of the names, after
// `decalage` empty rows left for the caller; a record that cannot be read gets
// a row holding only its name, and its message in `messages` (one per name,
// empty for the others).
void LectureLignes(const std::string& repertoire, const std::vector<std::string>& noms, size_t debut, size_t fin,
                   int fils, std::vector<LigneTable>& lignes, std::vector<std::string>& messages,
                   size_t decalage = 0);

// The whole table of a folder, titles first; records that cannot be read get
// a row holding only their name and their message in `erreurs`, in the order
// of the rows. The headers are read by up to `fils` threads at once.
std::vector<LigneTable> TableDossier(const std::string& dossier, std::vector<std::string>* erreurs = nullptr,
                                     int fils = 1);

}  // namespace gvx
