#include "print/Elide.h"

namespace gvx {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ElideMiddle(Canvas& c, const std::string& text, int32_t width) {
  if (c.TextWidth(text) <= width) return text;
  size_t keep = text.size();
  std::string cut;
  do {
    --keep;
    // Whole UTF-8 characters only at both ends.
    size_t head = keep / 2, tail = text.size() - (keep - keep / 2);
    while (head > 0 && Continuation(text[head])) --head;
    while (tail < text.size() && Continuation(text[tail])) ++tail;
    cut = text.substr(0, head) + "..." + text.substr(tail);
  } while (keep > 0 && c.TextWidth(cut) > width);
  return cut;
}

std::string ElideEnd(Canvas& c, const std::string& text, int32_t width) {
  if (c.TextWidth(text) <= width) return text;
  size_t keep = text.size();
  std::string cut;
  do {
    --keep;
    while (keep > 0 && Continuation(text[keep])) --keep;
    cut = text.substr(0, keep) + "...";
  } while (keep > 0 && c.TextWidth(cut) > width);
  return cut;
}

}  // namespace gvx
