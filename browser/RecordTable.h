#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "records/RecordReaders.h"

namespace gvx {

// The record table has this many columns: the file name and 13 header values.
constexpr int kTableColumns = 14;

// One row of the record table, every cell a text.
using TableRow = std::array<std::string, kTableColumns>;

// The 14 column titles, row 0 of the table.
const TableRow& ColumnTitles();

// The row of one record: its file name (without folder) and its header
// values, numbers in the user's decimal separator.
TableRow RecordRow(const std::string& nom, const EnTeteEnregistrement& enTete);

// The record row of the file `nom` of folder `dossier` (which ends with "/"),
// read with the header reader. Raises FileError when the file cannot be read.
TableRow ReadRow(const std::string& dossier, const std::string& nom);

// A row that holds only the file name: a record that could not be read.
TableRow NameOnlyRow(const std::string& nom);

// The names of the records of a folder: regular files (links followed) whose
// names end in ".gvx" in any case, hidden ones included, sorted in the byte
// order of their names. Raises FileError when the folder cannot be read.
std::vector<std::string> RecordNames(const std::string& dossier);

// The folder with "/" appended unless it already ends with one:
// RepertoireEnregistrements.
std::string WithSeparator(const std::string& dossier);

// True when the list built from `repertoire` (RepertoireEnregistrements) is
// still that of the tree's current folder `dossierCourant`.
bool ListIsFresh(const std::string& repertoire, const std::string& dossierCourant);

// Told how far a listing is: the records read so far and the records of the
// folder; false stops the listing there.
using ListingProgress = std::function<bool(size_t done, size_t total)>;

// How a folder is listed.
struct ListingRules {
  int threads = 1;  // headers read by up to this many threads at once (1 to 8)
  // The window stops at the first record that cannot be read; gvx list goes on.
  bool stopAtFailure = false;
};

// A folder's record table as far as a listing got.
struct RecordListing {
  std::vector<TableRow> rows;       // the titles, then one row per record read
  std::vector<std::string> failures;  // why records could not be read, in the order of their rows
  bool stopped = false;               // the progress callback stopped it
};

// Lists the records of `dossier` into `listing`, in the order of their names,
// reading the headers in batches that grow from 64 to 512 records. A record
// that cannot be read gets a row holding only its name and its message in
// `failures`. Before the first batch, and after each batch with its rows
// already in `listing`, `progress` is told how far the listing is; it runs
// on the listing's thread. The first failure ends the listing when the rules
// say so, its row kept.
// Raises FileError when the folder cannot be read.
void ListRecords(const std::string& dossier, const ListingRules& rules, RecordListing& listing,
                 const ListingProgress& progress = {});

// The whole table of a folder, titles first; records that cannot be read get
// a row holding only their name and their message in `erreurs`, in the order
// of the rows. The headers are read by up to `fils` threads at once.
std::vector<TableRow> FolderTable(const std::string& dossier, std::vector<std::string>* erreurs = nullptr,
                                 int fils = 1);

}  // namespace gvx
