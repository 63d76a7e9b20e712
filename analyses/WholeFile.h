#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/TempFile.h"

namespace gvx {

// One output file written whole or not at all: the text goes to a temporary
// file beside the target, which replaces the target only once complete. If
// anything fails, or the object is destroyed before Termine(), the temporary
// is removed and an earlier file of that name is left as it was.
class WholeFile {
 public:
  // Creates the temporary file; raises FileError naming `chemin` on failure.
  explicit WholeFile(std::string chemin);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Appends text; raises FileError when the buffered bytes cannot be written.
  void Ecrit(std::string_view texte);
  void Ecrit(char c);
  // A whole number in plain decimal.
  void EcritEntier(int64_t v);
  // Flushes, closes and renames over the target; raises FileError on failure.
  void Termine();

 private:
  void Vide();
  [[noreturn]] void Echec(const char* action, int erreur);

  std::string chemin_;
  Output sortie_;
  int fd_ = -1;
  size_t taille_ = 0;
  std::array<char, 1 << 16> tampon_;
};

}  // namespace gvx
