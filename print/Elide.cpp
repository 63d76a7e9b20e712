#include "print/Elide.h"

namespace gvx {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The cut keeping the most of `n` bytes that fits in `width`, or the one
// keeping none: found by halving, since a cut is no narrower than one that
// keeps less, and each measure shapes the whole text again.
template <typename Cut>
std::string Fit(Canvas& c, size_t n, int32_t width, const Cut& cut) {
  size_t low = 0, high = n - 1;  // the text whole (n) does not fit
  while (low < high) {
    const size_t mid = low + (high - low + 1) / 2;
    if (c.TextWidth(cut(mid)) <= width)
      low = mid;
    else
      high = mid - 1;
  }
  return cut(low);
}

}  // namespace

std::string ElideMiddle(Canvas& c, const std::string& text, int32_t width) {
  if (text.empty() || c.TextWidth(text) <= width) return text;
  return Fit(c, text.size(), width, [&text](size_t keep) {
    // Whole UTF-8 characters only at both ends.
    size_t head = keep / 2, tail = text.size() - (keep - keep / 2);
    while (head > 0 && Continuation(text[head])) --head;
    while (tail < text.size() && Continuation(text[tail])) ++tail;
    return text.substr(0, head) + "..." + text.substr(tail);
  });
}

std::string ElideEnd(Canvas& c, const std::string& text, int32_t width) {
  if (text.empty() || c.TextWidth(text) <= width) return text;
  return Fit(c, text.size(), width, [&text](size_t keep) {
    while (keep > 0 && Continuation(text[keep])) --keep;
    return text.substr(0, keep) + "...";
  });
}

}  // namespace gvx
