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
#include "cli/Options.h"
#include "cli/Paths.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "common/Errors.h"

namespace gvx::cli {

namespace {

const char* const kAideListe =
    "usage: gvx list FOLDER [--xlsx OUT.xlsx]\n"
    "\n"
    "Prints the record table of the browser for the records (*.gvx) of FOLDER,\n"
    "sorted by name, as CSV (RFC 4180) on standard output: a row of the 14 column\n"
    "titles, then one row per record with each cell as the table shows it\n"
    "(numbers in the decimal separator of the user's locale).\n"
    "\n"
    "  --xlsx OUT.xlsx  write the same table into the workbook OUT.xlsx instead\n"
    "                   (plain numbers stored as numbers; - for standard output;\n"
    "                   never one of the records)\n"
    "  --               what follows is the folder, even if it starts with -\n"
    "  -h, --help       this text\n"
    "  --version        the version of gvx\n"
    "\n"
    "A record that cannot be read is reported on standard error and its row holds\n"
    "only its name; the others are still listed and the exit status is then 1.\n";

// One CSV field: quoted when it holds a comma, a quote or a control character
// (line ends among them), quotes doubled.
void AjouteChamp(std::string& sortie, const std::string& champ) {
  if (std::none_of(champ.begin(), champ.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == ',' || c == '"';
      })) {
    sortie += champ;
    return;
  }
  sortie += '"';
  for (char c : champ) {
    if (c == '"') sortie += '"';
    sortie += c;
  }
  sortie += '"';
}

void AjouteLigne(std::string& sortie, const TableRow& ligne) {
  for (size_t c = 0; c < ligne.size(); ++c) {
    if (c) sortie += ',';
    AjouteChamp(sortie, ligne[c]);
  }
  sortie += "\r\n";
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "gvx list: %s\n\n%s", Printable(message).c_str(), kAideListe);
  return 2;
}

std::string LitFichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream octets;
  octets << f.rdbuf();
  if (!f) throw FileError("Cannot read \"" + chemin + "\"");
  return octets.str();
}

// The workbook into `chemin`: a file (a link's target) replaced whole; a
// device, a FIFO or "-" (standard output) gets the bytes of a workbook made
// in the temporary folder, never replaced.
void EcritClasseur(const std::vector<TableRow>& table, const std::string& chemin) {
  if (!SortieDirecte(chemin)) {
    CopyStringGridVersExcel(table, CibleDesLiens(chemin));
    return;
  }
  const std::string temporaire = NouveauClasseurTemporaire();
  struct Retire {
    const std::string& nom;
    ~Retire() { ::unlink(nom.c_str()); }
  } retire{temporaire};
  CopyStringGridVersExcel(table, temporaire);
  const std::string octets = LitFichier(temporaire);
  Sortie sortie;
  bool ok = OuvreSortie(chemin, sortie);
  for (size_t fait = 0; ok && fait < octets.size();) {
    const ssize_t k = ::write(sortie.fd, octets.data() + fait, octets.size() - fait);
    if (k < 0 && errno == EINTR) continue;
    ok = k > 0;
    if (ok) fait += static_cast<size_t>(k);
  }
  const int e = errno;
  if (!ok) {
    AbandonneSortie(sortie);
    throw FileError("Cannot write \"" + chemin + "\": " + std::strerror(e));
  }
  if (!FinitSortie(sortie)) throw FileError("Cannot write \"" + chemin + "\": " + std::strerror(errno));
}

}  // namespace

int RunList(const std::vector<std::string>& args) {
  std::string dossier, classeur;
  bool avecClasseur = false, options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && !OptionAccepted("list", a)) return Usage("unknown option '" + a + "'");
    if (options && (a == "-h" || a == "--help")) {
      std::fputs(kAideListe, stdout);
      std::fflush(stdout);
      return 0;
    }
    if (options && a == "--xlsx") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("--xlsx needs a file name");
      classeur = args[++i];
      avecClasseur = true;
    } else if (options && a == "--") {
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else if (dossier.empty()) {
      dossier = a;
    } else {
      return Usage("one folder only");
    }
  }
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
      EcritClasseur(table, classeur);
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
  // whole CSV unreadable to a CSV reader or a spreadsheet.
  const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  for (auto ligne : table) {
    for (auto& cellule : ligne) cellule = terminal ? Printable(cellule) : ValidUtf8(cellule);
    AjouteLigne(sortie, ligne);
  }
  if (std::fwrite(sortie.data(), 1, sortie.size(), stdout) != sortie.size() || std::fflush(stdout) != 0) {
    std::perror("gvx list: cannot write to standard output");
    statut = 1;
  }
  return statut;
}

}  // namespace gvx::cli
