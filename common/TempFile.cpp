#include "common/TempFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>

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
}  // namespace

int CreeTemporaire(const std::string& cible, std::string& nom) {
  for (int essai = 0; essai < 100; ++essai) {
    nom = cible + ".tmp-" + Suffixe();
    int fd;
    do {
      fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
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

}  // namespace gvx
