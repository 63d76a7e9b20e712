#include "print/MemoFile.h"

#include "records/LineSource.h"

namespace gvx {

std::vector<std::string> ReadMemo(const std::string& path) {
  std::vector<char> buffer;
  // Lines are cut a few bytes past the bound, so that a character cut there is seen.
  detail::LineSource input(path, buffer, kMemoLineMax + 3, size_t{64} << 10);
  std::vector<std::string> lines;
  while (lines.size() < 5 && !input.AtEnd()) {
    std::string_view l = input.Next();
    if (input.AtEnd() && l.empty()) break;  // the line end of the last line
    if (l.size() > kMemoLineMax) {
      size_t cut = kMemoLineMax;
      // Never half a UTF-8 character: back to the start of the one cut.
      while (cut > kMemoLineMax - 3 && (static_cast<unsigned char>(l[cut]) & 0xC0) == 0x80) --cut;
      l = l.substr(0, cut);
    }
    lines.emplace_back(l);
  }
  return lines;
}

}  // namespace gvx
