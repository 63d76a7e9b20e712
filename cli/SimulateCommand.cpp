// gvx simulate: how high a blast's vibration may be when its detonators do
// not fire on time, and which inter-hole delay keeps it lowest.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analyses/FiringSequence.h"
#include "cli/Launcher.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Paths.h"
#include "cli/ProgressLine.h"
#include "cli/SequenceNote.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/TempFile.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterReport.h"
#include "scatter/ScatterRun.h"
#ifdef GVX_SIMULATE_CHARTS
#include "cli/SimulateCharts.h"
#endif

namespace gvx::cli {

namespace {

using namespace gvx::scatter;

// Bounds that keep a mistyped number from running for days or filling memory.
constexpr int64_t kMostTrials = 10'000'000;
constexpr size_t kMostDelays = 10'000;

const char* const kHelp =
    "usage: gvx simulate SIGNATURE.gvx --sequence SEQ.txt [options]\n"
    "\n"
    "Monte Carlo of the blast simulation: the velocity channels of SIGNATURE,\n"
    "the record of a single hole, are added at every firing time of SEQ.txt (read\n"
    "as \"Séquence de tir\" reads it: times in samples, a negative time ends the\n"
    "list), each time moved in every trial by a normal draw of the scatter. A time\n"
    "tau = s + w (s whole, 0 <= w < 1) adds (1 - w)·Voie[i - s] + w·Voie[i - s - 1],\n"
    "summed in double precision and not filtered; with no scatter a trial is the\n"
    "sum \"Signal Simulation\" makes before its filter. Each trial gives each\n"
    "channel's peak over samples 100 to N-101 in mm/s (as gvx info gives it), the\n"
    "PPV (the largest of the three) and the peak vector sum. Percentiles are\n"
    "linear between the closest ranks (numpy's default).\n"
    "\n"
    "  --sequence SEQ.txt  the firing sequence (required)\n"
    "  --scatter-ms S      the standard deviation of every firing time, in\n"
    "                      milliseconds (default 0)\n"
    "  --trials N          trials (default 1000, at most 10000000); exact\n"
    "                      percentiles need every trial's peaks: about 32 MB of\n"
    "                      memory for each million trials\n"
    "  --seed S            a whole number from 0 to 2^64-1 (default 1); the same\n"
    "                      seed gives the same numbers on the same build. Trial k\n"
    "                      draws from std::mt19937_64 seeded with SplitMix64's\n"
    "                      output k+1 from the seed; normals by Box-Muller\n"
    "  --limit MM_S        the share of trials whose PPV is above MM_S, with its\n"
    "                      95 % Wilson score interval\n"
    "  --delay-scan FROM:TO:STEP\n"
    "                      also fire the sequence's number of holes at k·d ms for\n"
    "                      each delay d from FROM to TO by STEP (ms), the same\n"
    "                      trials for each delay; one row per delay with the PPV's\n"
    "                      P50 and P95, and the delay with the lowest P95;\n"
    "                      trials times delays at most 10000000\n"
    "  -j N                threads (default: the processors this process may use);\n"
    "                      every trial has its own draws, so N changes no number\n"
    "  --json              one JSON object: trials, trials_with_holes_outside,\n"
    "                      ppv_mm_s and vector_sum_mm_s (each p5, p50, p95, max),\n"
    "                      channels (radial, transverse, vertical, the same),\n"
    "                      over_limit_percent (value, low, high) with --limit,\n"
    "                      delay_scan (rows of delay_ms, p50, p95,\n"
    "                      trials_with_holes_outside) and best_delay_ms with\n"
    "                      --delay-scan\n"
    "  --png OUT           also draw the chart into a PNG image: the histogram of\n"
    "                      the trials' PPV with P50 and P95 marked (and the\n"
    "                      limit), or with --delay-scan P50 and P95 against the\n"
    "                      delay\n"
    "  --pdf OUT           also print the results and the chart on one A4 page\n"
    "                      into a PDF\n"
    "                      (OUT - for standard output, which then carries the\n"
    "                      picture alone: the text goes to standard error)\n"
    "  --lenient           read a record whose header fields do not convert, whose\n"
    "                      sampling rate is below 1024, whose sample lines do not\n"
    "                      convert or that is cut short as the\n"
    "                      window reads it, with a line on standard error naming\n"
    "                      the fields\n"
    "  --                  what follows is the record, even if it starts with -\n"
    "  -h, --help          this text\n"
    "  --version           the version of gvx\n"
    "\n"
    "A hole fired after sample N-101, or so early that its signal is over before\n"
    "sample 100, adds nothing to the peaks: the trials that lost a hole so are\n"
    "counted on standard error, and a run whose last firing time plus three\n"
    "standard deviations of scatter (with --delay-scan, at its largest delay)\n"
    "lies there is refused. On a terminal, a run longer than a second shows its\n"
    "progress on standard error.\n"
    "\n"
    "Exit status: 0 done; 1 the record or the sequence cannot be used (cannot be\n"
    "read, equipment 106 whose channels hold accelerations, no firing time, 200\n"
    "samples or fewer, a velocity factor that is not above 0); 2 bad usage, before\n"
    "anything is read, or firing times that may leave the record.\n";

struct Options {
  std::string record, sequence;
  Settings settings;
  std::optional<double> limit;
  std::optional<std::vector<double>> delays;  // --delay-scan
  bool json = false, lenient = false;
  std::string png, pdf;  // the chart's outputs; empty when not asked
};

int Usage(const std::string& message) {
  std::fprintf(stderr, "gvx simulate: %s\n\n%s", Printable(message).c_str(), kHelp);
  return 2;
}

std::optional<uint64_t> WholeNumber(const std::string& text) {
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// FROM:TO:STEP in milliseconds, each with a point.
std::optional<std::vector<double>> Scan(const std::string& text, std::string& why) {
  why.clear();
  double v[3] = {};
  size_t from = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t end = k < 2 ? text.find(':', from) : text.size();
    if (end == std::string::npos || !TryStrToFloat(text.substr(from, end - from), v[k], '.') || !std::isfinite(v[k])) {
      why = "--delay-scan needs FROM:TO:STEP, three numbers of milliseconds with points";
      return std::nullopt;
    }
    from = end + 1;
  }
  if (!(v[0] >= 0)) why = "--delay-scan needs FROM of 0 ms or more";
  else if (!(v[2] > 0)) why = "--delay-scan needs a STEP above 0";
  else if (v[0] > v[1]) why = "--delay-scan needs FROM no later than TO";
  else if ((v[1] - v[0]) / v[2] >= kMostDelays) why = "--delay-scan holds more than " + std::to_string(kMostDelays) + " delays";
  if (!why.empty()) return std::nullopt;
  return ScanDelays(v[0], v[1], v[2]);
}

// 0 when usable, -1 after the help, else the exit status.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  bool records = false;
  o.settings.workers = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (!OptionAccepted("simulate", a)) return Usage("unknown option '" + a + "'");
    int jobs = 0;
    if (a == "-h" || a == "--help") {
      std::fputs(kHelp, stdout);
      return -1;
    } else if (OptionJobs(args, i, jobs)) {
      if (jobs < 1) return Usage("-j needs a whole number of 1 or more");
      o.settings.workers = jobs;
    } else if (a == "--lenient") {
      o.lenient = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--sequence") {
      const auto v = value();
      if (!v || v->empty()) return Usage("--sequence needs a file name");
      o.sequence = *v;
    } else if (a == "--scatter-ms") {
      const auto v = value();
      const auto s = v ? OptionNumber(*v) : std::nullopt;
      if (!s || !(*s >= 0)) return Usage("--scatter-ms needs a number of milliseconds, 0 or more");
      o.settings.scatterMs = *s;
    } else if (a == "--trials") {
      const auto v = value();
      const auto n = v ? WholeNumber(*v) : std::nullopt;
      if (!n || *n < 1 || *n > static_cast<uint64_t>(kMostTrials))
        return Usage("--trials needs a whole number from 1 to " + std::to_string(kMostTrials));
      o.settings.trials = static_cast<int64_t>(*n);
    } else if (a == "--seed") {
      const auto v = value();
      const auto n = v ? WholeNumber(*v) : std::nullopt;
      if (!n) return Usage("--seed needs a whole number from 0 to 18446744073709551615");
      o.settings.seed = *n;
    } else if (a == "--limit") {
      const auto v = value();
      const auto l = v ? OptionNumber(*v) : std::nullopt;
      if (!l || !(*l > 0)) return Usage("--limit needs a peak velocity above 0 mm/s");
      o.limit = *l;
    } else if (a == "--delay-scan") {
      const auto v = value();
      std::string why = "--delay-scan needs FROM:TO:STEP";
      if (v) o.delays = Scan(*v, why);
      if (!o.delays) return Usage(why);
    } else if (a == "--png" || a == "--pdf") {
      const auto v = value();
      if (!v || v->empty()) return Usage(a + " needs a file name");
      (a == "--png" ? o.png : o.pdf) = *v;
    } else if (a == "--") {
      for (++i; i < args.size(); ++i) {
        if (records) return Usage("one signature record at a time");
        o.record = args[i];
        records = true;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else {
      if (records) return Usage("one signature record at a time");
      o.record = a;
      records = true;
    }
  }
  if (!records || o.record.empty()) return Usage("no signature record given");
  if (o.sequence.empty()) return Usage("no firing sequence given (--sequence SEQ.txt)");
  for (const auto& [option, out] : {std::pair<const char*, const std::string&>{"--png", o.png}, {"--pdf", o.pdf}}) {
    if (out.empty() || IsDirectOutput(out)) continue;
    // The output's folder (a link's target's) must exist before anything is read.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(Absolute(FollowLinks(out))).parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return Usage("the folder of '" + out + "' does not exist");
    const std::string refusal = OutputOverInput(option, out, {{o.record, "record"}, {o.sequence, "firing sequence"}});
    if (!refusal.empty()) return Usage(refusal);
  }
  if (!o.png.empty() && SameFile(o.png, o.pdf)) return Usage("--png and --pdf name the same file");
  if (o.delays) {
    const std::string work = ScanWorkProblem(o.settings.trials, o.delays->size());
    if (!work.empty()) return Usage(work);
  }
  if (o.settings.workers == 0) o.settings.workers = AvailableProcessors();
  return 0;
}

std::string Right(const std::string& s, size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

struct Result {
  const Options& o;
  size_t holes;
  const scatter::Outcome& run;
};

std::string Text(const Result& r) {
  const Options& o = r.o;
  std::string s = "Delay scatter of " + std::to_string(r.holes) + (r.holes == 1 ? " hole" : " holes") + ", " +
                  std::to_string(o.settings.trials) + (o.settings.trials == 1 ? " trial" : " trials") +
                  ", scatter " + fixed(o.settings.scatterMs, 15, 2) + " ms, seed " + std::to_string(o.settings.seed) +
                  "\n";
  s += PercentileTable(r.run.distribution);
  if (const std::optional<Share>& share = r.run.share)
    s += "  PPV above " + fixed(*o.limit, 15, 2) + " mm/s in " + std::to_string(share->over) + " trials: " +
         fixed(share->percent, 15, 1) + " % (95 % Wilson interval " + fixed(share->low, 15, 1) + " to " +
         fixed(share->high, 15, 1) + " %)\n";
  if (const std::optional<scatter::Scan>& scan = r.run.scan) {
    s += "\nDelay scan: " + std::to_string(r.holes) + " holes fired every d ms, PPV in mm/s\n";
    s += "  delay ms       P50       P95\n";
    for (const ScanRow& row : scan->rows)
      s += Right(fixed(row.delayMs, 15, 2), 10) + Right(fixed(row.ppv.p50, 15, 2), 10) +
           Right(fixed(row.ppv.p95, 15, 2), 10) + "\n";
    if (!scan->rows.empty())
      s += "  lowest P95 at " + fixed(scan->rows[scan->best].delayMs, 15, 2) + " ms\n";
  }
  return s;
}

nlohmann::ordered_json SpreadJson(const Spread& p) {
  nlohmann::ordered_json j;
  j["p5"] = p.p5;
  j["p50"] = p.p50;
  j["p95"] = p.p95;
  j["max"] = p.max;
  return j;
}

std::string Json(const Result& r) {
  const Distribution& d = r.run.distribution;
  nlohmann::ordered_json j;
  j["trials"] = r.o.settings.trials;
  j["trials_with_holes_outside"] = d.trialsWithHolesOutside;
  j["ppv_mm_s"] = SpreadJson(d.ppv);
  j["vector_sum_mm_s"] = SpreadJson(d.vectorSum);
  for (int c = 0; c < kChannels; ++c) j["channels"][kChannelNames[c]] = SpreadJson(d.channels[static_cast<size_t>(c)]);
  if (const std::optional<Share>& share = r.run.share)
    j["over_limit_percent"] = {{"value", share->percent}, {"low", share->low}, {"high", share->high}};
  if (const std::optional<scatter::Scan>& scan = r.run.scan) {
    j["delay_scan"] = nlohmann::ordered_json::array();
    for (const ScanRow& row : scan->rows) {
      nlohmann::ordered_json k;
      k["delay_ms"] = row.delayMs;
      k["p50"] = row.ppv.p50;
      k["p95"] = row.ppv.p95;
      k["trials_with_holes_outside"] = row.trialsWithHolesOutside;
      j["delay_scan"].push_back(k);
    }
    j["best_delay_ms"] = scan->rows.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(scan->rows[scan->best].delayMs);
  }
  return j.dump() + "\n";
}

}  // namespace

int RunSimulate(const std::vector<std::string>& args) {
  Options o;
  const int usage = ParseArguments(args, o);
  if (usage < 0) return 0;
  if (usage != 0) return usage;
#ifndef GVX_SIMULATE_CHARTS
  // The chart needs Qt: the program that draws it does the whole run.
  if (!o.png.empty() || !o.pdf.empty()) {
#ifdef GVX_HAVE_SIMULATE_CHARTS
    return ExecProgram("gvx-simulate", "gvx simulate", args);
#else
    return Usage("--png and --pdf are not built (this gvx was built without Qt)");
#endif
  }
#endif
  scatter::Request request;
  request.settings = o.settings;
  request.limit = o.limit;
  request.delays = o.delays;
  try {
    LectureValeurTempsDeDepart(Absolute(o.sequence));
    NoteSequenceEnd("gvx simulate", o.sequence);
  } catch (const std::exception& e) {
    Diagnostic("gvx simulate", e.what());
    return 1;
  }
  if (const Problems p = ReadLoadedSequence(request); !p.empty()) {
    Diagnostic("gvx simulate", o.sequence + ": " + p.front().text);
    return 1;
  }
  // The load's own messages name the file already.
  const auto named = [&](const std::string& message) {
    return message.find(o.record) != std::string::npos ? message : o.record + ": " + message;
  };
  Problems unusable;
  try {
    LoadOrThrow(Absolute(o.record), o.lenient, "gvx simulate");
    unusable = ReadLoadedSignature(request);
  } catch (const std::exception& e) {
    Diagnostic("gvx simulate", named(e.what()));
    return 1;
  }
  if (!unusable.empty()) {
    Diagnostic("gvx simulate", named(unusable.front().text));
    return 1;
  }
  scatter::Outcome run;
  {
    ProgressLine line("gvx simulate", "trials");
    run = scatter::Run(request, [&line](int64_t done, int64_t total) {
      line.Show(done, total);
      return true;
    });
  }
  for (const Problem& p : run.problems) {
    if (p.kind == ProblemKind::Note) {
      Diagnostic("gvx simulate", p.text);
      continue;
    }
    // Firing times that may leave the record are refused as bad usage.
    Diagnostic("gvx simulate", o.record + ": " + p.text);
    return p.kind == ProblemKind::Refused ? 2 : 1;
  }
  const Result r{o, request.times.size(), run};
  const std::string out = o.json ? Json(r) : Text(r);
  WriteCommandText(out, PictureOnStandardOutput(o.png) || PictureOnStandardOutput(o.pdf));
#ifdef GVX_SIMULATE_CHARTS
  if (!o.png.empty() || !o.pdf.empty()) {
    const scatter::ChartData chart = scatter::RunChart(request, run);
    try {
      if (!o.png.empty()) WriteScatterPng(chart, o.png);
      if (!o.pdf.empty())
        WriteScatterPdf(chart, std::filesystem::path(o.record).filename().string() + " with " +
                                   std::filesystem::path(o.sequence).filename().string(), o.pdf);
    } catch (const std::exception& e) {
      Diagnostic("gvx simulate", e.what());
      return 1;
    }
  }
#endif
  return 0;
}

}  // namespace gvx::cli
