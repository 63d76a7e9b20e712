#include "common/TempFile.h"

#include "common/FileIdentity.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace gvx {

namespace {
constexpr size_t kLongueurSuffixe = 12;

// Random letters and digits, from the kernel's generator.
std::string Suffixe() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  uint8_t octets[kLongueurSuffixe];
  size_t lus = 0;
  while (lus < sizeof octets) {
    const ssize_t r = ::getrandom(octets + lus, sizeof octets - lus, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    lus += static_cast<size_t>(r);
  }
  std::string s;
  for (size_t i = 0; i < sizeof octets; ++i) s += kAlphabet[(i < lus ? octets[i] : static_cast<uint8_t>(::getpid() + i)) % 62];
  return s;
}

// The temporaries open in this process, for a signal handler to remove: fixed
// places, each free (0), being filled (1) or holding a name (2), so that the
// handler reads them without a lock or an allocation.
constexpr int kPlaces = 64;
struct Place {
  std::atomic<int> etat{0};
  char nom[PATH_MAX];
};
Place g_places[kPlaces];
std::atomic<void (*)(int)> g_dernierMot{nullptr};

void Inscrit(const std::string& nom) {
  if (nom.size() >= sizeof g_places[0].nom) return;
  for (Place& p : g_places) {
    int libre = 0;
    if (!p.etat.compare_exchange_strong(libre, 1)) continue;
    std::memcpy(p.nom, nom.c_str(), nom.size() + 1);
    p.etat.store(2);
    return;
  }
}

extern "C" void SurSignal(int signal) {
  RetireTemporairesEnCours();
  if (auto dernierMot = g_dernierMot.load()) dernierMot(signal);
  ::_exit(128 + signal);
}

std::vector<std::string>& Entrees() {
  static std::vector<std::string> entrees;
  return entrees;
}

// The path a file is known by once its links are followed, for comparing.
std::string Resolu(const std::string& chemin) {
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(CibleDesLiens(chemin), ec), ec);
  return ec ? CibleDesLiens(chemin) : p.string();
}
}  // namespace

int CreeTemporaire(const std::string& cible, std::string& nom) {
  for (int essai = 0; essai < 100; ++essai) {
    nom = cible + ".tmp-" + Suffixe();
    // Known before it exists: a signal after the open finds it.
    Inscrit(nom);
    int fd;
    do {
      fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
    const int e = errno;
    OublieTemporaire(nom);
    errno = e;
    if (errno != EEXIST) break;
  }
  const int e = errno;
  nom.clear();
  errno = e;
  return -1;
}

void RetireTemporairesAbandonnes(const std::string& cible) {
  namespace fs = std::filesystem;
  const fs::path chemin(cible);
  const std::string prefixe = chemin.filename().string() + ".tmp-";
  std::error_code ec;
  fs::directory_iterator it(chemin.parent_path().empty() ? fs::path(".") : chemin.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string nom = it->path().filename().string();
    if (nom.size() != prefixe.size() + kLongueurSuffixe || nom.compare(0, prefixe.size(), prefixe) != 0) continue;
    if (!std::all_of(nom.begin() + static_cast<long>(prefixe.size()), nom.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    std::error_code ignore;
    if (it->is_regular_file(ignore)) fs::remove(it->path(), ignore);
  }
}

void RetireTemporaire(const std::string& nom) {
  ::unlink(nom.c_str());
  OublieTemporaire(nom);
}

void OublieTemporaire(const std::string& nom) {
  for (Place& p : g_places) {
    if (p.etat.load() != 2 || nom != p.nom) continue;
    int plein = 2;
    if (p.etat.compare_exchange_strong(plein, 0)) return;
  }
}

void RetireTemporairesEnCours() noexcept {
  for (Place& p : g_places)
    if (p.etat.load() == 2) ::unlink(p.nom);
}

void NettoieSurSignal(void (*dernierMot)(int)) {
  g_dernierMot.store(dernierMot);
  struct sigaction action {};
  action.sa_handler = SurSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, s);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the caller ignores (nohup, a background job) stays ignored.
    struct sigaction avant {};
    if (::sigaction(s, nullptr, &avant) == 0 && avant.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

bool SortieDirecte(const std::string& chemin) {
  if (chemin == "-") return true;
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISBLK(st.st_mode));
}

std::string CibleDesLiens(const std::string& chemin) {
  std::string p = chemin;
  // The system's own limit on links in a row; a longer chain is left a link.
  for (int k = 0; k < 40; ++k) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char lien[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), lien, sizeof lien);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof lien) return p;
    const std::filesystem::path cible(std::string(lien, static_cast<size_t>(n)));
    p = cible.is_absolute() ? cible.string() : (std::filesystem::path(p).parent_path() / cible).string();
  }
  return p;
}

bool OuvreSortie(const std::string& chemin, Sortie& s) {
  s = Sortie{};
  s.cible = chemin;
  if (chemin == "-") {
    std::fflush(stdout);
    s.fd = STDOUT_FILENO;
    s.standard = true;
    return true;
  }
  if (SortieDirecte(chemin)) {
    do {
      s.fd = ::open(chemin.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (s.fd < 0 && errno == EINTR);
    return s.fd >= 0;
  }
  s.cible = CibleDesLiens(chemin);
  struct stat st {};
  if (::lstat(s.cible.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    errno = ELOOP;  // renaming over it would replace the link
    return false;
  }
  s.fd = CreeTemporaire(s.cible, s.temporaire);
  if (s.fd < 0) return false;
  struct stat avant {};
  if (::stat(s.cible.c_str(), &avant) == 0 && S_ISREG(avant.st_mode)) {
    // The replacement is the same file to its user: a private file stays
    // private from its first byte on. Only a privileged process may give
    // the file to another owner; elsewhere the owner becomes this user's.
    // A file system without permissions (a FAT stick) refuses both, and
    // there they mean nothing.
    if (::fchown(s.fd, avant.st_uid, avant.st_gid) != 0) (void)!::fchown(s.fd, static_cast<uid_t>(-1), avant.st_gid);
    (void)!::fchmod(s.fd, avant.st_mode & 07777);
  }
  return true;
}

bool WriteAll(int fd, const char* octets, size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, octets, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (k == 0) {
      errno = ENOSPC;
      return false;
    }
    octets += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool WriteWholeOutput(const std::string& chemin, std::string_view octets) {
  Sortie s;
  if (!OuvreSortie(chemin, s)) return false;
  if (!WriteAll(s.fd, octets.data(), octets.size())) {
    const int e = errno;
    AbandonneSortie(s);
    errno = e;
    return false;
  }
  return FinitSortie(s);
}

bool FinitSortie(Sortie& s, bool surDisque) {
  const int fd = s.fd;
  s.fd = -1;
  if (s.standard) return true;
  // A full disk may show only now, on some file systems; the rename must not
  // put a file whose bytes never arrived in place of a good one.
  if (surDisque && fd >= 0 && !s.temporaire.empty()) {
    int r;
    do {
      r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      const int e = errno;
      ::close(fd);
      RetireTemporaire(s.temporaire);
      s.temporaire.clear();
      errno = e;
      return false;
    }
  }
  // After EINTR the descriptor is closed all the same on this system.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
    const int e = errno;
    if (!s.temporaire.empty()) RetireTemporaire(s.temporaire);
    s.temporaire.clear();
    errno = e;
    return false;
  }
  if (s.temporaire.empty()) return true;
  if (std::rename(s.temporaire.c_str(), s.cible.c_str()) != 0) {
    const int e = errno;
    RetireTemporaire(s.temporaire);
    s.temporaire.clear();
    errno = e;
    return false;
  }
  OublieTemporaire(s.temporaire);
  s.temporaire.clear();
  RetireTemporairesAbandonnes(s.cible);
  return true;
}

void AbandonneSortie(Sortie& s) {
  if (s.fd >= 0 && !s.standard) ::close(s.fd);
  s.fd = -1;
  if (!s.temporaire.empty()) RetireTemporaire(s.temporaire);
  s.temporaire.clear();
}

void ProtectInput(const std::string& chemin) { Entrees().push_back(chemin); }

void ForgetInputs() { Entrees().clear(); }

bool MemeFichier(const std::string& a, const std::string& b) {
  // "-" is standard output, which may have been opened on the very file.
  const std::string x = a == "-" ? "/dev/stdout" : a, y = b == "-" ? "/dev/stdout" : b;
  const auto ia = FileIdentity(x), ib = FileIdentity(y);
  if (ia && ib) return *ia == *ib;
  return Resolu(x) == Resolu(y);
}

std::string EntreeRemplacee(const std::string& sortie) {
  for (const std::string& e : Entrees())
    if (MemeFichier(sortie, e)) return e;
  return {};
}

}  // namespace gvx
