// gvx report of the raw view of a 32768-sample record (load, command, frame,
// headings, four traces with their labels, PDF written and renamed) against
// report_bare_pdf, which writes the frame and the same four full traces to a
// one-page 600 dpi PDF and nothing else. Both run as whole processes, in
// interleaved rounds; each keeps its best round. Prints the ratio and the size
// of the report's PDF.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/BestTimes.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A blast-like record: decaying oscillations over noise, 32768 samples at 1024 Hz.
void WriteRecord(const fs::path& p) {
  std::ofstream f(p, std::ios::binary);
  f << "\"uc\",\"\"\r\n\"\",\"bench.gvx\",\"\"\r\n7,25,18,14,32,1,5\r\n0,0,1024,32768\r\n"
       "223,290,201,295\r\n284,125,244,125\r\n0.0625\r\n";
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0.0, 3.0);
  for (int i = 0; i < 32768; ++i) {
    const double t = i / 1024.0;
    for (int c = 0; c < 4; ++c) {
      const double burst = t > 2 ? 400 * std::exp(-(t - 2) * 1.5) * std::sin(2 * M_PI * (8 + 5 * c) * t) : 0;
      f << std::lround(burst + noise(gen)) << (c < 3 ? "," : "\r\n");
    }
  }
}

// Wall time of one run of the program, in milliseconds; negative when it failed.
double Run(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C", 1);
  std::string modele = (fs::temp_directory_path() / "gvx-report-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(modele.data());
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);  // private (0700) as Qt wants it
  const fs::path rec = dir / "bench.gvx", ours = dir / "report.pdf", bare = dir / "bare.pdf";
  WriteRecord(rec);

  const std::vector<std::string> report = {GVX_BIN_PATH, "report", rec.string(), "--view", "raw", "--pdf",
                                           ours.string()};
  const std::vector<std::string> anchor = {BARE_PDF_PATH, rec.string(), bare.string()};
  BestRounds best;
  for (int r = 0; r < rounds; ++r) {
    const double a = Run(report), b = Run(anchor);
    if (a < 0 || b < 0) {
      std::fputs("a program failed\n", stderr);
      fs::remove_all(dir);
      return 1;
    }
    best.Keep("report", a);
    best.Keep("bare", b);
    std::printf("round %d: gvx report %.1f ms, bare PDF %.1f ms\n", r + 1, a, b);
  }
  const double tReport = best.Of("report").value_or(0), tBare = best.Of("bare").value_or(0);
  const double ratio = tReport / tBare;
  const auto taille = fs::file_size(ours);
  std::printf("\ngvx report / bare QtGui PDF of the same four traces, best of %d rounds: %.1f ms / %.1f ms = %.2f%s\n",
              rounds, tReport, tBare, ratio, ratio <= 1.5 ? " (target 1.5 met)" : " (ABOVE the 1.5 target)");
  std::printf("report PDF: %.0f kB (bare: %.0f kB)%s\n", taille / 1024.0, fs::file_size(bare) / 1024.0,
              taille <= 1024 * 1024 ? " (at most 1 MB: met)" : " (ABOVE 1 MB)");
  fs::remove_all(dir);
  return 0;
}
