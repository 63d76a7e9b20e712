#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "browser/RecordTable.h"

namespace gvx {

// Copies the table (titles included) into the first sheet of a new XLSX
// workbook at `chemin`: table row r to sheet row r + 1, column c to sheet
// column c + 1. A plain decimal number (in the user's separator) is stored as
// that number, with a number format that shows the same text; every other
// cell as its text, never a formula. The workbook is made in memory (or, where
// the system cannot, beside `chemin`), then written as every output is: a
// file replaced whole once all its bytes are on the disk, keeping its
// permissions; a device, a FIFO or "-" (standard output) written directly.
// A failure leaves the earlier file and no temporary. Raises FileError.
void CopyStringGridVersExcel(const std::vector<TableRow>& table, const std::string& chemin);

// A new workbook's path in the folder `dossier`: "<nom>-<date>.xlsx", or
// "<nom>-<date>-2.xlsx", "-3", ... when that name is taken, so that no export
// replaces an earlier one. The file is created empty, so that no other export
// takes the name. `nom` is the listed folder's name ("records" when it has
// none); characters a file name cannot hold become "_". Raises FileError.
std::string NewWorkbookPath(const std::string& dossier, const std::string& nom, const std::string& date);

// True when `texte` is a plain decimal number written with the separator
// `separateur` (an optional minus, digits without a needless leading zero, an
// optional separator and decimals, at most 15 digits in all) that a sheet
// shows back exactly; then `valeur` is the number and `decimales` the count of
// digits after the separator.
bool NombreSimple(std::string_view texte, char separateur, double& valeur, int& decimales);

}  // namespace gvx
