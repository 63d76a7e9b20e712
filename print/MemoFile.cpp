#include "print/MemoFile.h"

#include "records/LineSource.h"

namespace gvx {

std::vector<std::string> LectureMemo(const std::string& chemin) {
  std::vector<char> tampon;
  // Lines are cut a few bytes past the bound, so that a character cut there is seen.
  detail::LineSource entree(chemin, tampon, kMemoLigneMax + 3, size_t{64} << 10);
  std::vector<std::string> lignes;
  while (lignes.size() < 5 && !entree.AtEnd()) {
    std::string_view l = entree.Next();
    if (entree.AtEnd() && l.empty()) break;  // the line end of the last line
    if (l.size() > kMemoLigneMax) {
      size_t coupe = kMemoLigneMax;
      // Never half a UTF-8 character: back to the start of the one cut.
      while (coupe > kMemoLigneMax - 3 && (static_cast<unsigned char>(l[coupe]) & 0xC0) == 0x80) --coupe;
      l = l.substr(0, coupe);
    }
    lignes.emplace_back(l);
  }
  return lignes;
}

}  // namespace gvx
