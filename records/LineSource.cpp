#include "records/LineSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Errors.h"

namespace gvx::detail {

namespace {
constexpr size_t kBloc = size_t{1} << 16;
constexpr size_t kPremierMax = size_t{8} << 20;  // most a first read will size for
}  // namespace

LineSource::LineSource(const std::string& chemin, std::vector<char>& tampon, size_t ligneMax, size_t lectureMax)
    : chemin_(chemin),
      tampon_(&tampon),
      ligneMax_(ligneMax < 1 ? 1 : ligneMax),
      lectureMax_(lectureMax < 1 ? 1 : lectureMax) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
  do {
    fd_ = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const int err = errno;
    throw FileError("Cannot open file \"" + chemin + "\": " + std::strerror(err));
  }
  // Only regular files are records: a folder, a FIFO or a device is refused.
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd_);
    fd_ = -1;
    throw FileError("Cannot open file \"" + chemin + "\": " +
                    (err == EISDIR ? std::string(std::strerror(err)) : std::string("not a regular file")));
  }
  // O_NONBLOCK stays: it changes nothing for a regular file, and clearing it
  // would cost two more system calls per listed record.
  // Room for the whole file plus one byte, so one read brings it all and the next sees the end.
  size_t voulu = kBloc;
  if (st.st_size > 0) {
    const auto taille = static_cast<unsigned long long>(st.st_size);
    voulu = taille + 1 < kPremierMax ? static_cast<size_t>(taille + 1) : kPremierMax;
    if (voulu < kBloc) voulu = kBloc;
  }
  if (voulu > lectureMax_) voulu = lectureMax_;
  if (tampon_->size() < voulu) tampon_->resize(voulu);
}

LineSource::LineSource(std::string_view octets, std::string nom, size_t ligneMax)
    : chemin_(std::move(nom)),
      octets_(octets.empty() ? "" : octets.data()),  // memchr is never given a null pointer
      ligneMax_(ligneMax < 1 ? 1 : ligneMax),
      lectureMax_(SIZE_MAX),
      fin_donnees_(octets.size()) {}

LineSource::~LineSource() {
  if (fd_ >= 0) ::close(fd_);
  // Do not keep a buffer grown for a pathological line.
  if (tampon_ && tampon_->size() > kPremierMax) std::vector<char>().swap(*tampon_);
}

void LineSource::Compacte() {
  if (debut_ == 0) return;
  std::memmove(tampon_->data(), tampon_->data() + debut_, fin_donnees_ - debut_);
  fin_donnees_ -= debut_;
  debut_ = 0;
}

bool LineSource::Remplit() {
  if (fin_) return false;
  // Bytes in memory are all there: they end as a file read whole would.
  if (!tampon_) {
    fin_ = true;
    return false;
  }
  Compacte();
  if (fin_donnees_ == tampon_->size()) tampon_->resize(tampon_->size() * 2);
  for (;;) {
    size_t place = tampon_->size() - fin_donnees_;
    if (place > lectureMax_) place = lectureMax_;
    const ssize_t lu = ::read(fd_, tampon_->data() + fin_donnees_, place);
    if (lu > 0) {
      fin_donnees_ += static_cast<size_t>(lu);
      return true;
    }
    if (lu == 0) {
      fin_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    const int err = errno;
    throw FileError("Cannot read file \"" + chemin_ + "\": " + std::strerror(err));
  }
}

std::string_view LineSource::Suivante() {
  // The rest of a line that was cut is dropped up to and with its line end.
  while (coupee_) {
    const void* lf = std::memchr(Base() + debut_, '\n', fin_donnees_ - debut_);
    if (lf) {
      debut_ = static_cast<size_t>(static_cast<const char*>(lf) - Base()) + 1;
      coupee_ = false;
    } else {
      debut_ = fin_donnees_ = 0;
      if (!Remplit()) coupee_ = false;
    }
  }
  cherche_ = 0;
  for (;;) {
    const char* base = Base();
    const void* lf = std::memchr(base + debut_ + cherche_, '\n', fin_donnees_ - debut_ - cherche_);
    size_t fin_ligne;
    size_t suite;
    if (lf) {
      fin_ligne = static_cast<size_t>(static_cast<const char*>(lf) - base);
      suite = fin_ligne + 1;
    } else if (fin_donnees_ - debut_ >= ligneMax_) {
      fin_ligne = debut_ + ligneMax_;
      suite = fin_ligne;
      coupee_ = true;
    } else {
      cherche_ = fin_donnees_ - debut_;
      if (Remplit()) continue;
      // End of file: what is left is the last line (possibly empty).
      fin_ligne = suite = fin_donnees_;
    }
    std::string_view ligne(Base() + debut_, fin_ligne - debut_);
    debut_ = suite;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    // Same cut whether the line end was already in the buffer or not.
    if (ligne.size() > ligneMax_) ligne = ligne.substr(0, ligneMax_);
    return ligne;
  }
}

}  // namespace gvx::detail
