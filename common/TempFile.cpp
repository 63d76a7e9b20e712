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
  uint8_t bytes[kLongueurSuffixe];
  size_t lus = 0;
  while (lus < sizeof bytes) {
    const ssize_t r = ::getrandom(bytes + lus, sizeof bytes - lus, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    lus += static_cast<size_t>(r);
  }
  std::string s;
  for (size_t i = 0; i < sizeof bytes; ++i) s += kAlphabet[(i < lus ? bytes[i] : static_cast<uint8_t>(::getpid() + i)) % 62];
  return s;
}

// The temporaries open in this process, for a signal handler to remove: fixed
// places, each free (0), being filled (1) or holding a name (2), so that the
// handler reads them without a lock or an allocation.
constexpr int kPlaces = 64;
struct Place {
  std::atomic<int> etat{0};
  char name[PATH_MAX];
};
Place g_places[kPlaces];
std::atomic<void (*)(int)> g_dernierMot{nullptr};

void Inscrit(const std::string& name) {
  if (name.size() >= sizeof g_places[0].name) return;
  for (Place& p : g_places) {
    int libre = 0;
    if (!p.etat.compare_exchange_strong(libre, 1)) continue;
    std::memcpy(p.name, name.c_str(), name.size() + 1);
    p.etat.store(2);
    return;
  }
}

extern "C" void SurSignal(int signal) {
  RemoveOpenTemporaries();
  if (auto lastWord = g_dernierMot.load()) lastWord(signal);
  ::_exit(128 + signal);
}

std::vector<std::string>& Entrees() {
  static std::vector<std::string> entrees;
  return entrees;
}

// The path a file is known by once its links are followed, for comparing.
std::string Resolved(const std::string& path) {
  std::error_code ec;
  const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(FollowLinks(path), ec), ec);
  return ec ? FollowLinks(path) : p.string();
}
}  // namespace

int CreateTemporary(const std::string& target, std::string& name) {
  for (int essai = 0; essai < 100; ++essai) {
    name = target + ".tmp-" + Suffixe();
    // Known before it exists: a signal after the open finds it.
    Inscrit(name);
    int fd;
    do {
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
    const int e = errno;
    ForgetTemporary(name);
    errno = e;
    if (errno != EEXIST) break;
  }
  const int e = errno;
  name.clear();
  errno = e;
  return -1;
}

void RemoveAbandonedTemporaries(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  const std::string prefix = path.filename().string() + ".tmp-";
  std::error_code ec;
  fs::directory_iterator it(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kLongueurSuffixe || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    std::error_code ignore;
    if (it->is_regular_file(ignore)) fs::remove(it->path(), ignore);
  }
}

void RemoveTemporary(const std::string& name) {
  ::unlink(name.c_str());
  ForgetTemporary(name);
}

void ForgetTemporary(const std::string& name) {
  for (Place& p : g_places) {
    if (p.etat.load() != 2 || name != p.name) continue;
    int plein = 2;
    if (p.etat.compare_exchange_strong(plein, 0)) return;
  }
}

void RemoveOpenTemporaries() noexcept {
  for (Place& p : g_places)
    if (p.etat.load() == 2) ::unlink(p.name);
}

void CleanUpOnSignal(void (*lastWord)(int)) {
  g_dernierMot.store(lastWord);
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

bool IsDirectOutput(const std::string& path) {
  if (path == "-") return true;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISBLK(st.st_mode));
}

std::string FollowLinks(const std::string& path) {
  std::string p = path;
  // The system's own limit on links in a row; a longer chain is left a link.
  for (int k = 0; k < 40; ++k) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof link) return p;
    const std::filesystem::path target(std::string(link, static_cast<size_t>(n)));
    p = target.is_absolute() ? target.string() : (std::filesystem::path(p).parent_path() / target).string();
  }
  return p;
}

bool OpenOutput(const std::string& path, Output& s) {
  s = Output{};
  s.target = path;
  if (path == "-") {
    std::fflush(stdout);
    s.fd = STDOUT_FILENO;
    s.standard = true;
    return true;
  }
  if (IsDirectOutput(path)) {
    do {
      s.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (s.fd < 0 && errno == EINTR);
    return s.fd >= 0;
  }
  s.target = FollowLinks(path);
  struct stat st {};
  if (::lstat(s.target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    errno = ELOOP;  // renaming over it would replace the link
    return false;
  }
  s.fd = CreateTemporary(s.target, s.temporary);
  if (s.fd < 0) return false;
  struct stat avant {};
  if (::stat(s.target.c_str(), &avant) == 0 && S_ISREG(avant.st_mode)) {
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

bool WriteAll(int fd, const char* bytes, size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, bytes, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (k == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool WriteWholeOutput(const std::string& path, std::string_view bytes) {
  Output s;
  if (!OpenOutput(path, s)) return false;
  if (!WriteAll(s.fd, bytes.data(), bytes.size())) {
    const int e = errno;
    AbandonOutput(s);
    errno = e;
    return false;
  }
  return FinishOutput(s);
}

bool FinishOutput(Output& s, bool toDisk) {
  const int fd = s.fd;
  s.fd = -1;
  if (s.standard) return true;
  // A full disk may show only now, on some file systems; the rename must not
  // put a file whose bytes never arrived in place of a good one.
  if (toDisk && fd >= 0 && !s.temporary.empty()) {
    int r;
    do {
      r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      const int e = errno;
      ::close(fd);
      RemoveTemporary(s.temporary);
      s.temporary.clear();
      errno = e;
      return false;
    }
  }
  // After EINTR the descriptor is closed all the same on this system.
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
    const int e = errno;
    if (!s.temporary.empty()) RemoveTemporary(s.temporary);
    s.temporary.clear();
    errno = e;
    return false;
  }
  if (s.temporary.empty()) return true;
  if (std::rename(s.temporary.c_str(), s.target.c_str()) != 0) {
    const int e = errno;
    RemoveTemporary(s.temporary);
    s.temporary.clear();
    errno = e;
    return false;
  }
  ForgetTemporary(s.temporary);
  s.temporary.clear();
  RemoveAbandonedTemporaries(s.target);
  return true;
}

void AbandonOutput(Output& s) {
  if (s.fd >= 0 && !s.standard) ::close(s.fd);
  s.fd = -1;
  if (!s.temporary.empty()) RemoveTemporary(s.temporary);
  s.temporary.clear();
}

void ProtectInput(const std::string& path) { Entrees().push_back(path); }

void ForgetInputs() { Entrees().clear(); }

bool SameFile(const std::string& a, const std::string& b) {
  // "-" is standard output, which may have been opened on the very file.
  const std::string x = a == "-" ? "/dev/stdout" : a, y = b == "-" ? "/dev/stdout" : b;
  const auto ia = FileIdentity(x), ib = FileIdentity(y);
  if (ia && ib) return *ia == *ib;
  return Resolved(x) == Resolved(y);
}

std::string ReplacedInput(const std::string& output) {
  for (const std::string& e : Entrees())
    if (SameFile(output, e)) return e;
  return {};
}

}  // namespace gvx
