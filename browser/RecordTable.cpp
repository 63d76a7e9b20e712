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
#include "records/Equipment.h"
#include "records/Quantities.h"

namespace gvx {

namespace {

bool EndsInGvx(const char* nom, size_t longueur) {
  if (longueur < 4) return false;
  const char* f = nom + longueur - 4;
  return f[0] == '.' && (f[1] == 'g' || f[1] == 'G') && (f[2] == 'v' || f[2] == 'V') &&
         (f[3] == 'x' || f[3] == 'X');
}

// Velocity of a peak in mm/s; equipment 106 records accelerations in mg.
std::string Velocity(int32_t pic, const EnTeteEnregistrement& h) {
  if (HoldsAccelerations(h.NumeroAppareil)) return fixed(Milligals(pic, h.CoefVitesse), 4, 1);
  return fixed(MmPerSecond(pic, h.CoefVitesse), 4, 1);
}

std::string Frequency(int32_t dixiemes) { return fixed(Hertz(dixiemes), 4, 0); }

}  // namespace

const TableRow& ColumnTitles() {
  static const TableRow titres = {"File Name", "Equipment Number", "Record Number", "Date", "Hour",
                                  "Acc (dB)",  "Acc (Pa)",         "F acc",         "V rad", "F rad",
                                  "V trans",   "F trans",          "V vert",        "F vert"};
  return titres;
}

TableRow RecordRow(const std::string& nom, const EnTeteEnregistrement& h) {
  TableRow l;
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
  l[7] = Frequency(h.FreqAcoustique);
  l[8] = Velocity(h.PicRadial, h);
  l[9] = Frequency(h.FreqRadiale);
  l[10] = Velocity(h.PicTransverse, h);
  l[11] = Frequency(h.FreqTransverse);
  l[12] = Velocity(h.PicVertical, h);
  l[13] = Frequency(h.FreqVerticale);
  return l;
}

TableRow ReadRow(const std::string& dossier, const std::string& nom) {
  EnTeteEnregistrement enTete;
  LectureFichierSismique(dossier + nom, enTete);
  return RecordRow(nom, enTete);
}

TableRow NameOnlyRow(const std::string& nom) {
  TableRow l;
  l[0] = nom;
  return l;
}

std::vector<std::string> RecordNames(const std::string& dossier) {
  const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dossier.c_str()), ::closedir);
  if (!d) throw FileError("Cannot read the folder \"" + dossier + "\": " + std::strerror(errno));
  const int fd = ::dirfd(d.get());
  std::vector<std::string> noms;
  errno = 0;
  while (const dirent* e = ::readdir(d.get())) {
    const size_t n = std::strlen(e->d_name);
    if (!EndsInGvx(e->d_name, n)) continue;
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

std::string WithSeparator(const std::string& dossier) {
  if (!dossier.empty() && dossier.back() == '/') return dossier;
  return dossier + "/";
}

bool ListIsFresh(const std::string& repertoire, const std::string& dossierCourant) {
  return repertoire == dossierCourant || repertoire == dossierCourant + "/";
}

namespace {

// The first batch of a listing, and the most a batch grows to.
constexpr size_t kFirstBatch = 64;
constexpr size_t kLargestBatch = 512;

// Appends to `rows` the rows of the records names[first .. end - 1] of
// `folder` (ending with "/"), read by up to `threads` threads at once, in the
// order of the names; a record that cannot be read gets a row holding only
// its name, and its message in `messages` (one per record, empty for the others).
void ReadRows(const std::string& folder, const std::vector<std::string>& names, size_t first, size_t end,
              int threads, std::vector<TableRow>& rows, std::vector<std::string>& messages) {
  const size_t n = end > first ? end - first : 0;
  const size_t base = rows.size();
  rows.resize(base + n);
  messages.assign(n, std::string());
  // Record k of every `step` from `start`; the rows keep the order of the names.
  auto read = [&](size_t start, size_t step) {
    for (size_t k = start; k < n; k += step) {
      const std::string& name = names[first + k];
      try {
        rows[base + k] = ReadRow(folder, name);
      } catch (const std::exception& e) {
        rows[base + k] = NameOnlyRow(name);
        messages[k] = e.what();
        if (messages[k].empty()) messages[k] = name;
      }
    }
  };
  // Opening thousands of small files waits on the kernel: a few readers overlap it.
  const size_t step = n < 32 ? 1 : static_cast<size_t>(std::clamp(threads, 1, 8));
  std::vector<std::thread> readers;
  for (size_t t = 1; t < step; ++t) readers.emplace_back(read, t, step);
  read(0, step);
  for (auto& r : readers) r.join();
}

}  // namespace

void ListRecords(const std::string& dossier, const ListingRules& rules, RecordListing& listing,
                 const ListingProgress& progress) {
  const std::string folder = WithSeparator(dossier);
  listing = RecordListing{};
  const std::vector<std::string> names = RecordNames(folder);
  listing.rows.reserve(names.size() + 1);
  listing.rows.push_back(ColumnTitles());
  // Told the total first, so that a caller can stop before anything is read.
  if (progress && !progress(0, names.size())) {
    listing.stopped = true;
    return;
  }
  std::vector<std::string> messages;
  // Batches grow while the listing runs, so a long one costs few table updates.
  size_t batch = kFirstBatch;
  size_t done = 0;
  while (done < names.size()) {
    ReadRows(folder, names, done, std::min(names.size(), done + batch), rules.threads, listing.rows, messages);
    bool failed = false;
    for (size_t k = 0; k < messages.size() && !failed; ++k) {
      if (messages[k].empty()) continue;
      listing.failures.push_back(std::move(messages[k]));
      // The failed record's row, holding its name, is the last one kept.
      if (rules.stopAtFailure) {
        listing.rows.resize(1 + done + k + 1);
        failed = true;
      }
    }
    done = listing.rows.size() - 1;
    if (progress && !progress(done, names.size())) {
      listing.stopped = true;
      return;
    }
    if (failed) return;
    batch = std::min(batch * 2, kLargestBatch);
  }
}

std::vector<TableRow> FolderTable(const std::string& dossier, std::vector<std::string>* erreurs, int fils) {
  ListingRules rules;
  rules.threads = fils;
  RecordListing listing;
  ListRecords(dossier, rules, listing);
  if (erreurs)
    for (auto& m : listing.failures) erreurs->push_back(std::move(m));
  return std::move(listing.rows);
}

}  // namespace gvx
