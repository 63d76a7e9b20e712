#pragma once
// What the tests of real pages need: the application object, a scratch
// folder, and poppler's tools to count, measure and rasterise PDF pages.
#ifdef GVX_HAVE_PRINT_QT
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace gvx::test {

// Ends the application object after the last test, while Qt's plugins are
// still loaded (among the static objects at exit it would crash).
class ApplicationEnd : public ::testing::Environment {
 public:
  void TearDown() override { delete QApplication::instance(); }
};

// Widgets (the print dialog) need a QApplication; the offscreen platform needs no display.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "print_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new ApplicationEnd);
  }
}

class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gvx-print-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// pdfinfo's "Pages" and "Page size" lines, e.g. {"1", "595 x 842 pts (A4)"}; empty when it fails.
inline std::pair<std::string, std::string> PdfInfo(const std::filesystem::path& pdf, const Scratch& scratch) {
  const auto run = gvxtest::RunProgram("pdfinfo", {pdf.string()}, scratch.path());
  auto field = [&](const std::string& key) {
    const size_t at = run.out.find(key + ":");
    if (at == std::string::npos) return std::string();
    size_t b = run.out.find_first_not_of(' ', at + key.size() + 1);
    const size_t e = run.out.find('\n', b);
    return run.out.substr(b, e - b);
  };
  return {field("Pages"), field("Page size")};
}

// A grey image of the first page at `dpi`, from pdftoppm.
struct Grey {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int32_t x, int32_t y) const { return px[static_cast<size_t>(y) * w + x]; }
  // The darkest pixel of a small square around (x, y).
  uint8_t darkest(int32_t x, int32_t y, int32_t r = 2) const {
    uint8_t m = 255;
    for (int32_t j = y - r; j <= y + r; ++j)
      for (int32_t i = x - r; i <= x + r; ++i)
        if (i >= 0 && j >= 0 && i < w && j < h && at(i, j) < m) m = at(i, j);
    return m;
  }
};

inline Grey Rasterise(const std::filesystem::path& pdf, int dpi, const Scratch& scratch) {
  const auto base = scratch / "page";
  gvxtest::RunProgram("pdftoppm", {"-gray", "-r", std::to_string(dpi), "-singlefile", pdf.string(), base.string()},
                      scratch.path());
  const std::string s = gvxtest::FileText(base.string() + ".pgm");
  Grey g;
  // "P5\n<w> <h>\n255\n" then one byte per pixel.
  size_t pos = 0;
  auto number = [&]() {
    while (pos < s.size() && (s[pos] < '0' || s[pos] > '9')) ++pos;
    int32_t v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10 + (s[pos++] - '0');
    return v;
  };
  if (s.compare(0, 2, "P5") != 0) return g;
  pos = 2;
  g.w = number();
  g.h = number();
  number();
  ++pos;
  if (s.size() < pos + static_cast<size_t>(g.w) * g.h) return Grey{};
  g.px.assign(s.begin() + static_cast<std::ptrdiff_t>(pos), s.end());
  return g;
}

}  // namespace gvx::test
#endif
