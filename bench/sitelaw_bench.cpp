// gvx sitelaw's speed, in whole processes with a warm cache:
//   gvx sitelaw TABLE --target 10 --distance 100,200 over 10,000 events the
//     table gives (ppv_mm_s, no records)  against  wc -l TABLE  (target: at most 2x)
//   gvx sitelaw TABLE over 1,000 records (copies of an example record)
//     against  gvx info on the same records  (target: at most 1.2x)
// and gvx --version against wc -l: what starting gvx alone costs, the floor
// of the first ratio.
// Each figure is the best of interleaved rounds (the round least disturbed by
// other work on the machine), in wall time and in the child's CPU time.
// usage: sitelaw_bench [ROUNDS] [EVENTS] [RECORDS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/BestTimes.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The temporary folder, removed on the way out, even after a failure.
fs::path root;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "sitelaw_bench: %s\n", why.c_str());
  std::error_code ec;
  if (!root.empty()) fs::remove_all(root, ec);
  std::exit(1);
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
  if (!f.flush()) Fail("cannot write " + p.string());
}

// Events that follow PPV = 1140 SD^-1.6 with a log-normal scatter (0.15 in
// log10), from a fixed seed: distances 30 to 1,000 m, charges 2 to 200 kg.
// The scatter is drawn by Box-Muller so the table is the same on every library.
std::string EventTable(int events) {
  std::mt19937_64 gen(19);
  auto uniform = [&gen] { return (static_cast<double>(gen() >> 11) + 0.5) / 9007199254740992.0; };
  std::string t = "file,distance_m,charge_kg,ppv_mm_s,location\n";
  for (int i = 0; i < events; ++i) {
    const double distance = 30 + 970 * uniform();
    const double charge = 2 + 198 * uniform();
    const double u1 = uniform(), u2 = uniform();
    const double normal = std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2);
    const double ppv = 1140 * std::pow(distance / std::sqrt(charge), -1.6) * std::pow(10.0, 0.15 * normal);
    t += "," + Decimals(distance, 1) + "," + Decimals(charge, 2) + "," + Decimals(ppv, 3) + ",Bench " +
         std::to_string(i % 7) + "\n";
  }
  return t;
}

// `count` copies of the example record under folder/records, and the table
// naming them with a distance and a charge each.
std::vector<std::string> RecordCopies(const fs::path& folder, int count) {
  std::ifstream in(EXAMPLE_RECORD, std::ios::binary);
  const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (record.empty()) Fail("cannot read " + std::string(EXAMPLE_RECORD));
  fs::create_directories(folder / "records");
  std::vector<std::string> paths;
  std::string table = "file,distance_m,charge_kg\n";
  for (int k = 0; k < count; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "R%04d.gvx", k);
    WriteText(folder / "records" / name, record);
    paths.push_back((folder / "records" / name).string());
    table += "records/" + std::string(name) + "," + std::to_string(100 + k % 400) + "," +
             Decimals(5 + (k % 37) * 2.5, 1) + "\n";
  }
  WriteText(folder / "records.csv", table);
  return paths;
}

struct Times {
  double wall = 0;  // s
  double cpu = 0;   // s, user and system of the child
};

// One run of the program, its standard output to `out`; stops the bench when it fails.
Times Run(const std::vector<std::string>& args, const char* out = "/dev/null") {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start " + args[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(args[0] + " " + args[1] + " failed");
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return {std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The first line gvx sitelaw writes must name every event: the run timed is the whole fit.
void CheckEvents(const std::vector<std::string>& args, const fs::path& out, int events) {
  Run(args, out.c_str());
  std::ifstream in(out);
  std::string first;
  std::getline(in, first);
  const std::string expected = "Site law of " + std::to_string(events) + " events";
  if (first.rfind(expected, 0) != 0) Fail("gvx sitelaw wrote '" + first + "', not '" + expected + " ...'");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int events = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int records = argc > 3 ? std::atoi(argv[3]) : 1000;
  if (rounds < 1 || events < 3 || records < 3) Fail("usage: sitelaw_bench [ROUNDS] [EVENTS >= 3] [RECORDS >= 3]");
  std::string pattern = (fs::temp_directory_path() / "gvx-sitelaw-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
  root = pattern;

  std::printf("writing a table of %d events and %d copies of %s in %s\n", events, records, EXAMPLE_RECORD,
              root.c_str());
  const fs::path eventTable = root / "events.csv";
  WriteText(eventTable, EventTable(events));
  const std::vector<std::string> paths = RecordCopies(root, records);

  const std::vector<std::string> wc = {"wc", "-l", eventTable.string()};
  const std::vector<std::string> start = {GVX_BIN_PATH, "--version"};
  const std::vector<std::string> fit = {GVX_BIN_PATH, "sitelaw", eventTable.string(), "--target", "10",
                                        "--distance", "100,200"};
  const std::vector<std::string> fitRecords = {GVX_BIN_PATH, "sitelaw", (root / "records.csv").string()};
  std::vector<std::string> info = {GVX_BIN_PATH, "info"};
  info.insert(info.end(), paths.begin(), paths.end());

  // Warm the cache and every code path once, and check what is timed.
  CheckEvents(fit, root / "out.txt", events);
  CheckEvents(fitRecords, root / "out.txt", records);
  Run(wc);
  Run(start);
  Run(info);

  BestRounds wall, cpu;
  for (int r = 0; r < rounds; ++r) {
    for (const auto& [name, args] : {std::pair<const char*, const std::vector<std::string>&>{"wc", wc},
                                     {"start", start},
                                     {"table", fit},
                                     {"info", info},
                                     {"records", fitRecords}}) {
      const Times t = Run(args);
      wall.Keep(name, t.wall * 1e3);
      cpu.Keep(name, t.cpu * 1e3);
    }
  }
  const std::string eventsText = std::to_string(events) + " events", recordsText = std::to_string(records) + " records";
  std::printf("best of %d rounds, wall (CPU) ms\n", rounds);
  for (const auto& [label, name] : {std::pair<std::string, const char*>{"wc -l TABLE (" + eventsText + ")", "wc"},
                                    {"gvx --version", "start"},
                                    {"gvx sitelaw TABLE (" + eventsText + ") --target", "table"},
                                    {"gvx info (" + recordsText + ")", "info"},
                                    {"gvx sitelaw TABLE (" + recordsText + ")", "records"}})
    std::printf("  %-44s %8.2f (%.2f)\n", label.c_str(), *wall.Of(name), *cpu.Of(name));
  for (const auto& [label, ours, ref, target] :
       {std::tuple<const char*, const char*, const char*, double>{"gvx sitelaw / wc -l", "table", "wc", 2.0},
        {"gvx sitelaw / gvx info", "records", "info", 1.2}}) {
    std::printf("%-24s wall: %s", label, RatioLine(wall.Of(ours), wall.Of(ref), "ms", target).c_str());
    std::printf("%-24s CPU:  %s", "", RatioLine(cpu.Of(ours), cpu.Of(ref), "ms", target).c_str());
  }
  // Starting gvx is part of every whole-process figure: the first ratio cannot fall below this.
  std::printf("gvx --version / wc -l    wall: %s, CPU: %s (the floor of the first ratio)\n",
              Decimals(*wall.Of("start") / *wall.Of("wc"), 2).c_str(),
              Decimals(*cpu.Of("start") / *cpu.Of("wc"), 2).c_str());

  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
