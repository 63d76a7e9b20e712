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
    : path_(chemin),
      buffer_(&tampon),
      maxLine_(ligneMax < 1 ? 1 : ligneMax),
      maxRead_(lectureMax < 1 ? 1 : lectureMax) {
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
  if (voulu > maxRead_) voulu = maxRead_;
  if (buffer_->size() < voulu) buffer_->resize(voulu);
}

LineSource::LineSource(std::string_view octets, std::string nom, size_t ligneMax)
    : path_(std::move(nom)),
      bytes_(octets.empty() ? "" : octets.data()),  // memchr is never given a null pointer
      maxLine_(ligneMax < 1 ? 1 : ligneMax),
      maxRead_(SIZE_MAX),
      end_(octets.size()) {}

LineSource::~LineSource() {
  if (fd_ >= 0) ::close(fd_);
  // Do not keep a buffer grown for a pathological line.
  if (buffer_ && buffer_->size() > kPremierMax) std::vector<char>().swap(*buffer_);
}

void LineSource::Compact() {
  if (start_ == 0) return;
  std::memmove(buffer_->data(), buffer_->data() + start_, end_ - start_);
  end_ -= start_;
  start_ = 0;
}

bool LineSource::Refill() {
  if (eof_) return false;
  // Bytes in memory are all there: they end as a file read whole would.
  if (!buffer_) {
    eof_ = true;
    return false;
  }
  Compact();
  if (end_ == buffer_->size()) buffer_->resize(buffer_->size() * 2);
  for (;;) {
    size_t place = buffer_->size() - end_;
    if (place > maxRead_) place = maxRead_;
    const ssize_t lu = ::read(fd_, buffer_->data() + end_, place);
    if (lu > 0) {
      end_ += static_cast<size_t>(lu);
      return true;
    }
    if (lu == 0) {
      eof_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    const int err = errno;
    throw FileError("Cannot read file \"" + path_ + "\": " + std::strerror(err));
  }
}

std::string_view LineSource::Next() {
  // The rest of a line that was cut is dropped up to and with its line end.
  while (cut_) {
    const void* lf = std::memchr(Base() + start_, '\n', end_ - start_);
    if (lf) {
      start_ = static_cast<size_t>(static_cast<const char*>(lf) - Base()) + 1;
      cut_ = false;
    } else {
      start_ = end_ = 0;
      if (!Refill()) cut_ = false;
    }
  }
  searched_ = 0;
  for (;;) {
    const char* base = Base();
    const void* lf = std::memchr(base + start_ + searched_, '\n', end_ - start_ - searched_);
    size_t fin_ligne;
    size_t suite;
    if (lf) {
      fin_ligne = static_cast<size_t>(static_cast<const char*>(lf) - base);
      suite = fin_ligne + 1;
    } else if (end_ - start_ >= maxLine_) {
      fin_ligne = start_ + maxLine_;
      suite = fin_ligne;
      cut_ = true;
    } else {
      searched_ = end_ - start_;
      if (Refill()) continue;
      // End of file: what is left is the last line (possibly empty).
      fin_ligne = suite = end_;
    }
    std::string_view ligne(Base() + start_, fin_ligne - start_);
    start_ = suite;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    // Same cut whether the line end was already in the buffer or not.
    if (ligne.size() > maxLine_) ligne = ligne.substr(0, maxLine_);
    return ligne;
  }
}

}  // namespace gvx::detail
