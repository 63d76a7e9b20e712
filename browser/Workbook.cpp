#include "browser/Workbook.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "common/DecimalSeparator.h"
#include "common/Errors.h"
#include "common/TempFile.h"

namespace gvx {

namespace {

// Longest text a sheet cell holds.
constexpr size_t kTexteMax = 32767;

// The text as valid UTF-8 (each stray byte becomes U+FFFD), cut to what a
// cell holds: file names need not be UTF-8, and the XML of the sheet must be.
std::string TexteCellule(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool valide = n != 0 && i + n <= s.size();
    for (size_t k = 1; valide && k < n; ++k) valide = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (valide && n > 1) {
      // No overlong forms, surrogates or values past U+10FFFF.
      const auto c1 = static_cast<unsigned char>(s[i + 1]);
      if (n == 2) valide = c >= 0xC2;
      if (n == 3) valide = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
      if (n == 4) valide = c <= 0xF4 && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
    }
    const std::string_view morceau = valide ? s.substr(i, n) : std::string_view("\xEF\xBF\xBD");
    if (r.size() + morceau.size() > kTexteMax) break;
    r += morceau;
    i += valide ? n : 1;
  }
  return r;
}

// libxlsxwriter, loaded on the first export: it brings zip and crypto
// libraries whose loading would slow the start of every gvx command.
struct Xlsx {
  decltype(&::workbook_new) workbook_new = nullptr;
  decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
  decltype(&::workbook_add_format) workbook_add_format = nullptr;
  decltype(&::format_set_num_format) format_set_num_format = nullptr;
  decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
  decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
  decltype(&::workbook_close) workbook_close = nullptr;
  decltype(&::lxw_strerror) lxw_strerror = nullptr;
  std::string erreur;  // why it could not be loaded
};

const Xlsx& Bibliotheque() {
  static const Xlsx x = [] {
    Xlsx b;
    void* h = ::dlopen(GVX_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = ::dlerror();
      b.erreur = std::string("the spreadsheet library could not be loaded: ") + (e ? e : GVX_XLSXWRITER_SONAME);
      return b;
    }
    auto charge = [&](auto& f, const char* nom) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(h, nom));
      if (!f && b.erreur.empty()) b.erreur = std::string("the spreadsheet library lacks ") + nom;
    };
    charge(b.workbook_new, "workbook_new");
    charge(b.workbook_add_worksheet, "workbook_add_worksheet");
    charge(b.workbook_add_format, "workbook_add_format");
    charge(b.format_set_num_format, "format_set_num_format");
    charge(b.worksheet_write_number, "worksheet_write_number");
    charge(b.worksheet_write_string, "worksheet_write_string");
    charge(b.workbook_close, "workbook_close");
    charge(b.lxw_strerror, "lxw_strerror");
    return b;
  }();
  return x;
}

// A workbook being made in a file of its own; when left open by a failure it
// is closed (which frees it). The file is an anonymous one in memory, or, on
// a system without them, a temporary beside the destination, removed here or
// by the signal handler.
struct Classeur {
  lxw_workbook* wb = nullptr;
  int fd = -1;
  std::string chemin;      // the name libxlsxwriter writes to
  std::string temporary;  // the temporary beside the destination, if any
  ~Classeur() {
    if (wb) Bibliotheque().workbook_close(wb);
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) RemoveTemporary(temporary);
  }
};

// The place of a new workbook: in memory where the system allows, else a new
// file beside `destination`. False with errno set.
bool OuvreClasseur(const std::string& destination, Classeur& c) {
  c.fd = ::memfd_create("gvx-workbook", MFD_CLOEXEC);
  if (c.fd >= 0) {
    c.chemin = "/proc/self/fd/" + std::to_string(c.fd);
    if (::access(c.chemin.c_str(), W_OK) == 0) return true;
    ::close(c.fd);
  }
  const std::string cible = destination == "-" ? std::string("gvx-workbook") : FollowLinks(destination);
  c.fd = CreateTemporary(cible, c.temporary);
  c.chemin = c.temporary;
  return c.fd >= 0;
}

// The whole file `chemin`; false with errno set.
bool LitTout(const std::string& chemin, std::string& octets) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char tampon[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return n == 0;
    }
    octets.append(tampon, static_cast<size_t>(n));
  }
}

// True when the bytes end with a zip archive's closing record (no comment),
// which the library writes last: a workbook cut short has none.
bool FinDArchive(const std::string& octets) {
  return octets.size() >= 22 && octets.compare(octets.size() - 22, 4, "PK\x05\x06") == 0;
}

}  // namespace

bool NombreSimple(std::string_view texte, char separateur, double& valeur, int& decimales) {
  size_t i = 0;
  if (i < texte.size() && texte[i] == '-') ++i;
  const size_t debutEntier = i;
  while (i < texte.size() && texte[i] >= '0' && texte[i] <= '9') ++i;
  const size_t chiffresEntiers = i - debutEntier;
  if (chiffresEntiers == 0) return false;
  if (chiffresEntiers > 1 && texte[debutEntier] == '0') return false;
  size_t chiffresDecimaux = 0;
  if (i < texte.size() && texte[i] == separateur) {
    ++i;
    const size_t debut = i;
    while (i < texte.size() && texte[i] >= '0' && texte[i] <= '9') ++i;
    chiffresDecimaux = i - debut;
    if (chiffresDecimaux == 0) return false;
  }
  if (i != texte.size() || chiffresEntiers + chiffresDecimaux > 15) return false;
  std::string machine(texte);
  if (chiffresDecimaux > 0) machine[debutEntier + chiffresEntiers] = '.';
  double v = 0;
  const auto r = std::from_chars(machine.data(), machine.data() + machine.size(), v);
  if (r.ec != std::errc() || r.ptr != machine.data() + machine.size()) return false;
  // "-0" or "-0.0" would read back without its sign.
  if (v == 0 && texte[0] == '-') return false;
  valeur = v;
  decimales = static_cast<int>(chiffresDecimaux);
  return true;
}

void CopyStringGridVersExcel(const std::vector<TableRow>& table, const std::string& chemin) {
  auto echec = [&](const std::string& raison) { return FileError("Cannot write \"" + chemin + "\": " + raison); };
  const Xlsx& x = Bibliotheque();
  if (!x.erreur.empty()) throw echec(x.erreur);

  Classeur classeur;
  if (!OuvreClasseur(chemin, classeur)) throw echec(std::strerror(errno));
  classeur.wb = x.workbook_new(classeur.chemin.c_str());
  if (!classeur.wb) throw echec("the workbook could not be created");
  lxw_worksheet* feuille = x.workbook_add_worksheet(classeur.wb, nullptr);
  if (!feuille) throw echec("the sheet could not be created");

  // One number format per count of decimals: "0", "0.0", "0.00", ...
  std::map<int, lxw_format*> formats;
  auto format = [&](int decimales) {
    lxw_format*& f = formats[decimales];
    if (!f) {
      f = x.workbook_add_format(classeur.wb);
      std::string motif = "0";
      if (decimales > 0) motif += "." + std::string(static_cast<size_t>(decimales), '0');
      x.format_set_num_format(f, motif.c_str());
    }
    return f;
  };

  const char separateur = DecimalSeparator();
  for (size_t r = 0; r < table.size(); ++r) {
    for (int c = 0; c < kTableColumns; ++c) {
      const std::string& texte = table[r][static_cast<size_t>(c)];
      if (texte.empty()) continue;
      const auto ligne = static_cast<lxw_row_t>(r);
      const auto colonne = static_cast<lxw_col_t>(c);
      double valeur = 0;
      int decimales = 0;
      // The titles stay texts whatever they hold.
      lxw_error e;
      if (r > 0 && NombreSimple(texte, separateur, valeur, decimales))
        e = x.worksheet_write_number(feuille, ligne, colonne, valeur, format(decimales));
      else
        e = x.worksheet_write_string(feuille, ligne, colonne, TexteCellule(texte).c_str(), nullptr);
      if (e != LXW_NO_ERROR) throw echec(x.lxw_strerror(e));
    }
  }

  const lxw_error e = x.workbook_close(classeur.wb);
  classeur.wb = nullptr;
  if (e != LXW_NO_ERROR) throw echec(x.lxw_strerror(e));
  std::string octets;
  if (!LitTout(classeur.chemin, octets)) throw echec(std::strerror(errno));
  if (!FinDArchive(octets)) throw echec("the workbook was not completed");
  // Beside the destination and renamed over it once every byte is on the
  // disk; a device, a FIFO or "-" (standard output) gets the bytes directly.
  if (!WriteWholeOutput(chemin, octets)) throw echec(std::strerror(errno));
}

std::string NewWorkbookPath(const std::string& dossier, const std::string& nom, const std::string& date) {
  std::string base;
  for (const char c : nom) base += (c == '/' || c == '\0') ? '_' : c;
  // A hidden folder's name would hide the workbook.
  base.erase(0, base.find_first_not_of('.') == std::string::npos ? base.size() : base.find_first_not_of('.'));
  // Room for the date and the suffix within a file name's 255 bytes, cut between characters.
  if (base.size() > 200) {
    base.resize(200);
    size_t debut = base.size();  // start of the last character
    while (debut > 0 && (static_cast<unsigned char>(base[debut - 1]) & 0xC0) == 0x80) --debut;
    if (debut > 0) {
      const auto tete = static_cast<unsigned char>(base[debut - 1]);
      const size_t n = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
      if (base.size() - (debut - 1) < n) base.resize(debut - 1);
    }
  }
  if (base.empty()) base = "records";
  base += "-" + date;
  const std::filesystem::path d(dossier);
  for (int n = 1; n < 10000; ++n) {
    const std::string chemin = (d / (base + (n == 1 ? "" : "-" + std::to_string(n)) + ".xlsx")).string();
    // Created only when absent: two exports at once never share a name.
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return chemin;
    }
    if (errno != EEXIST)
      throw FileError("Cannot create a workbook in \"" + dossier + "\": " + std::string(std::strerror(errno)));
  }
  throw FileError("Cannot create a workbook in \"" + dossier + "\": every name for this folder and date is taken");
}

}  // namespace gvx
