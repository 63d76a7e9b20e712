#include "analyses/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/TempFile.h"

namespace gvx {

WholeFile::WholeFile(std::string chemin) : chemin_(std::move(chemin)) {
  const std::string entree = ReplacedInput(chemin_);
  if (!entree.empty()) throw FileError("Cannot create file \"" + chemin_ + "\": it is the input \"" + entree + "\"");
  if (!OpenOutput(chemin_, sortie_)) {
    const int e = errno;
    throw FileError("Cannot create file \"" + chemin_ + "\": " + std::strerror(e));
  }
  fd_ = sortie_.fd;
}

WholeFile::~WholeFile() { AbandonOutput(sortie_); }

void WholeFile::Echec(const char* action, int erreur) {
  AbandonOutput(sortie_);
  fd_ = -1;
  throw FileError(std::string("Cannot ") + action + " file \"" + chemin_ + "\": " + std::strerror(erreur));
}

void WholeFile::Vide() {
  if (fd_ < 0) Echec("write", EBADF);
  if (!WriteAll(fd_, tampon_.data(), taille_)) Echec("write", errno);
  taille_ = 0;
}

void WholeFile::Ecrit(std::string_view texte) {
  while (!texte.empty()) {
    if (taille_ == tampon_.size()) Vide();
    const size_t n = std::min(texte.size(), tampon_.size() - taille_);
    std::memcpy(tampon_.data() + taille_, texte.data(), n);
    taille_ += n;
    texte.remove_prefix(n);
  }
}

void WholeFile::Ecrit(char c) {
  if (taille_ == tampon_.size()) Vide();
  tampon_[taille_++] = c;
}

void WholeFile::EcritEntier(int64_t v) {
  if (tampon_.size() - taille_ < 24) Vide();
  const auto r = std::to_chars(tampon_.data() + taille_, tampon_.data() + tampon_.size(), v);
  taille_ = static_cast<size_t>(r.ptr - tampon_.data());
}

void WholeFile::Termine() {
  Vide();
  fd_ = -1;
  // The analyses write several files a record, over batches of records: a
  // sync of each made one record's --all some 40 % slower. Every write and
  // the close are checked all the same.
  if (!FinishOutput(sortie_, false)) Echec("write", errno);
}

}  // namespace gvx
