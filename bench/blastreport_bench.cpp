// gvx report --season's speed and memory, in whole processes with a warm cache:
//   gvx report --season TABLE --standard R1,R2,R3 -j N --pdf OUT over 200
//     records  against  gvx check -j N --standard R1,R2,R3 on the same
//     records  (target: at most 1.5x, wall time)
//   the report's peak resident memory (-j 1) at 50 and at 200 records: the
//     pages are written as they are made, so it stays flat.
// The records are generated here: blast-like damped sinusoids, 32768 samples
// at 4096 Hz unless told, each from its own seed. Each time is the best of
// interleaved rounds (the round least disturbed by other work).
// usage: blastreport_bench [ROUNDS] [RECORDS] [JOBS] [SAMPLES]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

fs::path root;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "blastreport_bench: %s\n", why.c_str());
  std::error_code ec;
  if (!root.empty()) fs::remove_all(root, ec);
  std::exit(1);
}

// A record in the seven-header-line layout: on the velocity channels a few
// charges' damped sinusoids (8 to 60 Hz) from 0.4 s, on the acoustic channel
// a later, slower pulse, and a few counts of noise.
std::string Record(int seed, int n, int fs) {
  std::mt19937_64 gen(static_cast<uint64_t>(seed));
  auto uniform = [&gen](double a, double b) { return a + (b - a) * (static_cast<double>(gen() >> 11) / 9007199254740992.0); };
  std::vector<double> channels[4];
  for (int c = 0; c < 4; ++c) {
    channels[c].assign(static_cast<size_t>(n), 0.0);
    const bool acoustic = c == 0;
    const double amp = acoustic ? uniform(800, 2500) : uniform(300, 900);
    for (int hole = 0; hole < 8; ++hole) {
      const double start = 0.4 + 0.025 * hole + (acoustic ? uniform(0.8, 1.2) : 0.0);
      for (int k = 0; k < (acoustic ? 2 : 3); ++k) {
        const double f = acoustic ? uniform(3, 15) : uniform(8, 60);
        const double decay = acoustic ? uniform(0.05, 0.12) : uniform(0.08, 0.3);
        const double phase = uniform(0, 2 * M_PI), a = amp * uniform(0.2, 0.6) / std::sqrt(8.0);
        for (int i = static_cast<int>(start * fs); i < n; ++i) {
          const double t = static_cast<double>(i) / fs - start;
          channels[c][static_cast<size_t>(i)] += a * std::exp(-t / decay) * std::sin(2 * M_PI * f * t + phase);
        }
      }
    }
  }
  std::string text = "\"uc\",\"\"\r\n\"\",\"C:\\mesures\\R" + std::to_string(seed) + ".gvx\",\"\"\r\n";
  text += "7,25,18,14,32,12,5\r\n0,0," + std::to_string(fs) + "," + std::to_string(n) + "\r\n";
  text += "0,0,0,0\r\n125,98,120,150\r\n0.0625\r\n";
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 4; ++c) {
      if (c) text += ',';
      text += std::to_string(static_cast<int>(std::lround(channels[c][static_cast<size_t>(i)] + uniform(-2, 2))));
    }
    text += "\r\n";
  }
  return text;
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  if (!f.flush()) Fail("cannot write " + p.string());
}

struct Times {
  double wall = 0;   // s
  long maxRssKb = 0;  // the child's peak resident memory (and its workers')
};

// One run; stops the bench when its exit status is not one of `allowed`.
Times Run(const std::vector<std::string>& args, std::initializer_list<int> allowed = {0}) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  bool ok = false;
  for (int s : allowed) ok = ok || (WIFEXITED(status) && WEXITSTATUS(status) == s);
  if (!ok) Fail(args[1] + " " + args[2] + " failed");
  return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int records = argc > 2 ? std::atoi(argv[2]) : 200;
  const std::string jobs = argc > 3 ? argv[3] : "2";
  const int samples = argc > 4 ? std::atoi(argv[4]) : 32768;
  const int small = std::max(1, records / 4);
  if (rounds < 1 || records < 4 || samples < 1024) Fail("usage: blastreport_bench [ROUNDS] [RECORDS >= 4] [JOBS] [SAMPLES >= 1024]");
  std::string pattern = (fs::temp_directory_path() / "gvx-blastreport-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
  root = pattern;

  std::printf("writing %d records of %d samples at 4096 Hz in %s\n", records, samples, root.c_str());
  fs::create_directories(root / "records");
  std::vector<std::string> paths;
  std::string table = "file,distance_m,charge_kg,location,instrument,measured_by\n", smallTable = table;
  for (int k = 0; k < records; ++k) {
    const std::string name = "R" + std::to_string(1000 + k) + ".gvx";
    WriteText(root / "records" / name, Record(k + 1, samples, 4096));
    paths.push_back((root / "records" / name).string());
    const std::string row = "records/" + name + "," + std::to_string(100 + k % 400) + "," +
                            std::to_string(5 + k % 37) + ".5,Site " + std::to_string(k % 5) + ",GV-4,Bench\n";
    table += row;
    if (k < small) smallTable += row;
  }
  WriteText(root / "season.csv", table);
  WriteText(root / "small.csv", smallTable);

  const std::string rules = "din4150-3-line1,fr1994,as2187.2-airblast";
  std::vector<std::string> check = {GVX_BIN_PATH, "check", "-j", jobs, "--standard", rules};
  check.insert(check.end(), paths.begin(), paths.end());
  const std::vector<std::string> report = {GVX_BIN_PATH, "report", "--season", (root / "season.csv").string(),
                                           "--standard", rules, "-j", jobs, "--pdf", (root / "season.pdf").string()};
  auto memory = [&](const char* csv) {
    return std::vector<std::string>{GVX_BIN_PATH, "report", "--season", (root / csv).string(), "--standard", rules,
                                    "-j", "1", "--pdf", (root / "memory.pdf").string()};
  };

  // Warm the cache and every code path once.
  Run(check, {0, 3});
  Run(report);
  BestRounds wall;
  for (int r = 0; r < rounds; ++r) {
    wall.Keep("check", Run(check, {0, 3}).wall * 1e3);
    wall.Keep("report", Run(report).wall * 1e3);
  }
  long rssSmall = 0, rssLarge = 0;
  for (int r = 0; r < 2; ++r) {
    rssSmall = std::max(rssSmall, Run(memory("small.csv")).maxRssKb);
    rssLarge = std::max(rssLarge, Run(memory("season.csv")).maxRssKb);
  }
  std::printf("best of %d rounds, wall ms, -j %s, rules %s\n", rounds, jobs.c_str(), rules.c_str());
  std::printf("  %-44s %10.2f\n", ("gvx check (" + std::to_string(records) + " records)").c_str(), *wall.Of("check"));
  std::printf("  %-44s %10.2f\n", ("gvx report --season (" + std::to_string(records) + " records)").c_str(),
              *wall.Of("report"));
  std::printf("report / check           wall: %s", RatioLine(wall.Of("report"), wall.Of("check"), "ms", 1.5).c_str());
  std::printf("peak memory of gvx report --season -j 1: %ld KB at %d records, %ld KB at %d records (ratio %s)\n",
              rssSmall, small, rssLarge, records, Decimals(static_cast<double>(rssLarge) / rssSmall, 2).c_str());
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
