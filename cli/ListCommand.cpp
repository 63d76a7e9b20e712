// gvx list: the record table of a folder, as CSV or as a workbook.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <exception>
#include <string>
#include <vector>

#include "browser/RecordTable.h"
#include "browser/Workbook.h"
#include "cli/CommandLine.h"
#include "cli/Csv.h"
#include "cli/Paths.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "common/Errors.h"
#include "common/TempFile.h"

namespace gvx::cli {

namespace {

struct Options {
  std::string dossier, classeur;
};

const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "list",
      .preamble = "usage: gvx list FOLDER [--xlsx OUT.xlsx]\n"
                  "\n"
                  "Prints the record table of the browser for the records (*.gvx) of FOLDER,\n"
                  "sorted by name, as CSV (RFC 4180) on standard output: a row of the 14 column\n"
                  "titles, then one row per record with each cell as the table shows it\n"
                  "(numbers in the decimal separator of the user's locale).\n"
                  "\n",
      .column = 17,
      .options =
          {
              {.names = "--xlsx",
               .label = "--xlsx OUT.xlsx",
               .help = "write the same table into the workbook OUT.xlsx instead\n"
                       "(plain numbers stored as numbers; - for standard output;\n"
                       "never one of the records)",
               .values = 1,
               .take = Keep<Options, &Options::classeur>,
               .missing = "--xlsx needs a file name",
               .nonEmpty = true},
              EndRow<Options>("--", "what follows is the folder, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A record that cannot be read is reported on standard error and its row holds\n"
                  "only its name; the others are still listed and the exit status is then 1.\n",
      .argument = [](Options& o, const std::string& word, bool) {
        if (!o.dossier.empty()) return std::string("one folder only");
        o.dossier = word;
        return std::string();
      },
      .dashIsOption = false};
  return line;
}

void AjouteLigne(std::string& sortie, const TableRow& ligne) {
  for (size_t c = 0; c < ligne.size(); ++c) {
    if (c) sortie += ',';
    sortie += CsvField(ligne[c]);
  }
  sortie += "\r\n";
}

int Usage(const std::string& message) { return Line().Usage(message); }

}  // namespace

int RunList(const std::vector<std::string>& args) {
  Options o;
  if (const int status = Line().Parse(args, o)) return status < 0 ? 0 : status;
  const std::string &dossier = o.dossier, &classeur = o.classeur;
  const bool avecClasseur = !classeur.empty();  // never empty when given
  if (dossier.empty()) return Usage("no folder given");
  if (avecClasseur) {
    // A workbook written over one of the records would lose it.
    try {
      const std::string repertoire = WithSeparator(dossier);
      for (const std::string& nom : RecordNames(repertoire)) {
        const std::string refus = OutputOverInput("--xlsx", classeur, {{repertoire + nom, "record"}});
        if (!refus.empty()) return Usage(refus);
      }
    } catch (const std::exception&) {
      // A folder that cannot be read is reported below.
    }
  }

  // The window's listing, read to the end: a record that cannot be read does not stop it.
  RecordListing liste;
  try {
    ListingRules regles;
    regles.threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    ListRecords(dossier, regles, liste);
  } catch (const std::exception& e) {
    Diagnostic("gvx list", e.what());
    return 1;
  }
  for (const auto& e : liste.failures) Diagnostic("gvx list", e);
  int statut = liste.failures.empty() ? 0 : 1;
  const std::vector<TableRow>& table = liste.rows;

  if (avecClasseur) {
    try {
      // A file (a link's target) replaced whole; a device, a FIFO or "-"
      // (standard output) written directly. Made in memory, or beside the
      // destination where the system cannot: a signal leaves nothing behind.
      CleanUpOnSignal();
      CopyStringGridVersExcel(table, classeur);
    } catch (const std::exception& e) {
      Diagnostic("gvx list", e.what());
      return 1;
    }
    return statut;
  }

  std::string sortie;
  sortie.reserve(table.size() * 120);
  // On a terminal, names and fields from the files are shown harmless; into a
  // file or a pipe the CSV keeps their control characters, in quoted fields,
  // and bytes that are not UTF-8 become U+FFFD: one stray byte would make the
  // whole CSV unreadable to a CSV reader or a spreadsheet. A cell that a
  // spreadsheet would run as a formula is kept a text.
  for (const auto& ligne : table) AjouteLigne(sortie, ligne);
  if (std::fwrite(sortie.data(), 1, sortie.size(), stdout) != sortie.size() || std::fflush(stdout) != 0) {
    std::perror("gvx list: cannot write to standard output");
    statut = 1;
  }
  return statut;
}

}  // namespace gvx::cli
