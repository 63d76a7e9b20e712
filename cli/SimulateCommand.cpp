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
#include "cli/CommandLine.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Paths.h"
#include "cli/ProgressLine.h"
#include "cli/SequenceNote.h"
#include "cli/SimulateCharts.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/Fixed.h"
#include "common/TempFile.h"
#include "records/AnalysisState.h"
#include "scatter/ScatterInput.h"
#include "scatter/ScatterReport.h"
#include "scatter/ScatterRun.h"

namespace gvx::cli {

namespace {

using namespace gvx::scatter;

// Bounds that keep a mistyped number from running for days or filling memory.
constexpr int64_t kMostTrials = 10'000'000;
// Caps the delays one --delay-scan may produce; Scan refuses a range that would hold this many or
// more.
constexpr size_t kMostDelays = 10'000;


// Filled in by the option rows' take functions and by the bare-word handler, then checked as a
// whole in ParseArguments.
struct Options {
  std::string record, sequence;
  Settings settings;
  std::optional<double> limit;
  std::optional<std::vector<double>> delays;  // --delay-scan
  bool json = false, lenient = false;
  std::string png, pdf;  // the chart's outputs; empty when not asked
  // Tells a record given as an empty word apart from no record at all, and lets a second bare word
  // be refused.
  bool records = false;  // a record was given
};

int Usage(const std::string& message);

// Accepts only an unsigned decimal with nothing before or after it: "-1", " 5" and "5x" give
// nullopt, and so does any value above 2^64-1, which from_chars reports as out of range.
std::optional<uint64_t> WholeNumber(const std::string& text) {
  uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// FROM:TO:STEP in milliseconds, each with a point.
std::optional<std::vector<double>> Scan(const std::string& text, std::string& why) {
  // why is cleared first so that an empty why on return means the text was accepted; the option's
  // take function returns it as is.
  why.clear();
  double v[3] = {};
  size_t from = 0;
  for (int k = 0; k < 3; ++k) {
    // FROM and TO end at the next ':', and STEP runs to the end of the text, so "0:10:2.5" gives
    // FROM 0, TO 10 and STEP 2.5.
    const size_t end = k < 2 ? text.find(':', from) : text.size();
    // A missing ':', a piece that does not convert with '.' as the point, or an infinite or NaN
    // value refuses the whole text.
    if (end == std::string::npos || !TryStrToFloat(text.substr(from, end - from), v[k], '.') || !std::isfinite(v[k])) {
      why = "--delay-scan needs FROM:TO:STEP, three numbers of milliseconds with points";
      return std::nullopt;
    }
    // Starts the next piece just after the ':' found.
    from = end + 1;
  }
  // The checks run in order and only the first that fails is reported; the negated comparisons
  // also refuse NaN.
  if (!(v[0] >= 0)) why = "--delay-scan needs FROM of 0 ms or more";
  else if (!(v[2] > 0)) why = "--delay-scan needs a STEP above 0";
  else if (v[0] > v[1]) why = "--delay-scan needs FROM no later than TO";
  else if ((v[1] - v[0]) / v[2] >= kMostDelays) why = "--delay-scan holds more than " + std::to_string(kMostDelays) + " delays";
  if (!why.empty()) return std::nullopt;
  // The numbers are checked by now, so ScanDelays builds the delay list only from a valid range.
  return ScanDelays(v[0], v[1], v[2]);
}

using Words = std::vector<std::string>;

// A function-local static: the table is built once, on the first call, and each later call returns
// the same object.
const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "simulate",
      .preamble = "usage: gvx simulate SIGNATURE.gvx --sequence SEQ.txt [options]\n"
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
                  "\n",
      .column = 20,
      .options =
          {
              {.names = "--sequence",
               .label = "--sequence SEQ.txt",
               .help = "the firing sequence (required)",
               .values = 1,
               .take = Keep<Options, &Options::sequence>,
               .missing = "--sequence needs a file name",
               .nonEmpty = true},
              {.names = "--scatter-ms",
               .label = "--scatter-ms S",
               .help = "the standard deviation of every firing time, in\n"
                       "milliseconds (default 0)",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // The negated test refuses NaN as well as negative values.
                 const auto s = OptionNumber(v[0]);
                 if (!s || !(*s >= 0)) return "--scatter-ms needs a number of milliseconds, 0 or more";
                 o.settings.scatterMs = *s;
                 return {};
               },
               .missing = "--scatter-ms needs a number of milliseconds, 0 or more"},
              {.names = "--trials",
               .label = "--trials N",
               .help = "trials (default 1000, at most 10000000); exact\n"
                       "percentiles need every trial's peaks: about 32 MB of\n"
                       "memory for each million trials",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // The value list is checked for emptiness before v[0] is read, since this row
                 // gives no message for a missing value.
                 const auto n = v.empty() ? std::nullopt : WholeNumber(v[0]);
                 // Limits trials to 1 through kMostTrials, so the cast to int64_t below cannot
                 // overflow.
                 if (!n || *n < 1 || *n > static_cast<uint64_t>(kMostTrials))
                   return std::string("--trials needs a whole number from 1 to ").append(std::to_string(kMostTrials));
                 o.settings.trials = static_cast<int64_t>(*n);
                 return {};
               },
               .missing = nullptr},
              {.names = "--seed",
               .label = "--seed S",
               .help = "a whole number from 0 to 2^64-1 (default 1); the same\n"
                       "seed gives the same numbers on the same build. Trial k\n"
                       "draws from std::mt19937_64 seeded with SplitMix64's\n"
                       "output k+1 from the seed; normals by Box-Muller",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // Any value from 0 through 2^64-1 is accepted, so 0 is a valid seed.
                 const auto n = WholeNumber(v[0]);
                 if (!n) return "--seed needs a whole number from 0 to 18446744073709551615";
                 o.settings.seed = *n;
                 return {};
               },
               .missing = "--seed needs a whole number from 0 to 18446744073709551615"},
              {.names = "--limit",
               .label = "--limit MM_S",
               .help = "the share of trials whose PPV is above MM_S, with its\n"
                       "95 % Wilson score interval",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 const auto l = OptionNumber(v[0]);
                 if (!l || !(*l > 0)) return "--limit needs a peak velocity above 0 mm/s";
                 o.limit = *l;
                 return {};
               },
               .missing = "--limit needs a peak velocity above 0 mm/s"},
              {.names = "--delay-scan",
               .label = "--delay-scan FROM:TO:STEP",
               .help = "\n"
                       "also fire the sequence's number of holes at k·d ms for\n"
                       "each delay d from FROM to TO by STEP (ms), the same\n"
                       "trials for each delay; one row per delay with the PPV's\n"
                       "P50 and P95, and the delay with the lowest P95;\n"
                       "trials times delays at most 10000000",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 // Scan leaves delays at nullopt and why non-empty on refusal; an empty string
                 // returned tells the parser the value was accepted.
                 std::string why;
                 o.delays = Scan(v[0], why);
                 return why;
               },
               .missing = "--delay-scan needs FROM:TO:STEP"},
              {.names = "-j",
               .label = "-j N",
               .help = "threads (default: the processors this process may use);\n"
                       "every trial has its own draws, so N changes no number",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) {
                 // A JobCount result below 1 is treated as a bad value; a valid -j always leaves
                 // workers at 1 or more.
                 o.settings.workers = JobCount(v[0]);
                 return std::string(o.settings.workers < 1 ? "-j needs a whole number of 1 or more" : "");
               },
               .missing = "-j needs a whole number of 1 or more",
               .joined = true},
              SwitchRow<Options, &Options::json>("--json", "one JSON object: trials, trials_with_holes_outside,\n"
                                                           "ppv_mm_s and vector_sum_mm_s (each p5, p50, p95, max),\n"
                                                           "channels (radial, transverse, vertical, the same),\n"
                                                           "over_limit_percent (value, low, high) with --limit,\n"
                                                           "delay_scan (rows of delay_ms, p50, p95,\n"
                                                           "trials_with_holes_outside) and best_delay_ms with\n"
                                                           "--delay-scan"),
              FileRow<Options, &Options::png>("--png", "--png OUT",
                                              "also draw the chart into a PNG image: the histogram of\n"
                                              "the trials' PPV with P50 and P95 marked (and the\n"
                                              "limit), or with --delay-scan P50 and P95 against the\n"
                                              "delay",
                                              "--png needs a file name"),
              FileRow<Options, &Options::pdf>("--pdf", "--pdf OUT",
                                              "also print the results and the chart on one A4 page\n"
                                              "into a PDF\n"
                                              "(OUT - for standard output, which then carries the\n"
                                              "picture alone: the text goes to standard error)",
                                              "--pdf needs a file name"),
              SwitchRow<Options, &Options::lenient>("--lenient", "read a record whose header fields do not convert, whose\n"
                                                                 "sampling rate is below 1024, whose sample lines do not\n"
                                                                 "convert or that is cut short as the\n"
                                                                 "window reads it, with a line on standard error naming\n"
                                                                 "the fields"),
              EndRow<Options>("--", "what follows is the record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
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
                  "anything is read, or firing times that may leave the record.\n",
      .argument = [](Options& o, const std::string& word, bool) {
        // Only one record may be given; any later bare word is refused.
        if (o.records) return std::string("one signature record at a time");
        o.record = word;
        o.records = true;
        return std::string();
      },
      .dashIsOption = false};
  // The same object is returned on every call, so Usage and ParseArguments share one table.
  return line;
}

int Usage(const std::string& message) { return Line().Usage(message); }

// 0 when usable, -1 after the help, else the exit status.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
  // Zero marks that no -j was given, because a valid -j always sets 1 or more; the step at the end
  // then fills in the processor count.
  o.settings.workers = 0;
  // A non-zero status is returned as is: -1 after the help or version text, else the usage error's
  // exit status.
  if (const int status = Line().Parse(args, o)) return status;
  // The empty-name test below is needed as well, because records is set even when the word given
  // was empty.
  const bool records = o.records;
  if (!records || o.record.empty()) return Usage("no signature record given");
  if (o.sequence.empty()) return Usage("no firing sequence given (--sequence SEQ.txt)");
  // Pairs each chart option with its file name so that both get the same checks; an output that is
  // not asked for, or that IsDirectOutput accepts, has no folder to check.
  for (const auto& [option, out] : {std::pair<const char*, const std::string&>{"--png", o.png}, {"--pdf", o.pdf}}) {
    if (out.empty() || IsDirectOutput(out)) continue;
    // The output's folder (a link's target's) must exist before anything is read.
    std::error_code ec;
    // Links are followed and the path is made absolute first, so that a bare name such as
    // "out.png" gets the current folder as its parent instead of an empty path.
    const std::filesystem::path folder = std::filesystem::path(Absolute(FollowLinks(out))).parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return Usage("the folder of '" + out + "' does not exist");
    // Refuses an output that would overwrite the record or the firing sequence, before either is
    // read.
    const std::string refusal = OutputOverInput(option, out, {{o.record, "record"}, {o.sequence, "firing sequence"}});
    if (!refusal.empty()) return Usage(refusal);
  }
  // Only checked when --png is given, since there is nothing to collide with otherwise.
  if (!o.png.empty() && SameFile(o.png, o.pdf)) return Usage("--png and --pdf name the same file");
  if (o.delays) {
    // Checked after parsing so that --trials and --delay-scan are both final, whatever order they
    // were given in.
    const std::string work = ScanWorkProblem(o.settings.trials, o.delays->size());
    if (!work.empty()) return Usage(work);
  }
  // The default worker count is chosen only after every check has passed.
  if (o.settings.workers == 0) o.settings.workers = AvailableProcessors();
  return 0;
}

// Pads on the left to the width and leaves longer text whole: "12.50" at width 10 gets five spaces
// in front.
std::string Right(const std::string& s, size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Holds references to the options and the run, so it must not outlive them; RunSimulate builds it
// after both are final.
struct Result {
  const Options& o;
  size_t holes;
  const scatter::Outcome& run;
};

// Builds the plain-text report: a heading line, the percentile table, then the limit share and the
// scan table when the run has them.
std::string Text(const Result& r) {
  const Options& o = r.o;
  std::string s = "Delay scatter of " + std::to_string(r.holes) + (r.holes == 1 ? " hole" : " holes") + ", " +
                  std::to_string(o.settings.trials) + (o.settings.trials == 1 ? " trial" : " trials") +
                  ", scatter " + fixed(o.settings.scatterMs, 15, 2) + " ms, seed " + std::to_string(o.settings.seed) +
                  "\n";
  s += PercentileTable(r.run.distribution);
  // The code reads *o.limit here and relies on a share coming only from a run that was given a
  // limit.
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
    // best indexes rows, so the lowest-P95 line is written only when there is at least one row.
    if (!scan->rows.empty())
      s += "  lowest P95 at " + fixed(scan->rows[scan->best].delayMs, 15, 2) + " ms\n";
  }
  return s;
}

// ordered_json keeps keys in insertion order, so they print as p5, p50, p95, max.
nlohmann::ordered_json SpreadJson(const Spread& p) {
  nlohmann::ordered_json j;
  j["p5"] = p.p5;
  j["p50"] = p.p50;
  j["p95"] = p.p95;
  j["max"] = p.max;
  return j;
}

// Builds the --json output with the same content as Text, in the key order the help lists.
std::string Json(const Result& r) {
  const Distribution& d = r.run.distribution;
  nlohmann::ordered_json j;
  j["trials"] = r.o.settings.trials;
  j["trials_with_holes_outside"] = d.trialsWithHolesOutside;
  j["ppv_mm_s"] = SpreadJson(d.ppv);
  j["vector_sum_mm_s"] = SpreadJson(d.vectorSum);
  // Indexing j["channels"] creates the object on its first use; each channel's spread goes under
  // its name from kChannelNames.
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
    // With no rows there is no best delay, so null is written, just as Text omits its lowest-P95
    // line.
    j["best_delay_ms"] = scan->rows.empty() ? nlohmann::ordered_json(nullptr)
                                            : nlohmann::ordered_json(scan->rows[scan->best].delayMs);
  }
  // dump() without an indent writes the whole object on one line; the newline ends it.
  return j.dump() + "\n";
}

}  // namespace

// Parses, hands chart runs over when this build cannot draw, loads the sequence and then the
// record into the request, runs the trials, reports, and only then writes any chart.
int RunSimulate(const std::vector<std::string>& args, const SimulateCharts& charts) {
  Options o;
  const int usage = ParseArguments(args, o);
  // -1 means the help or version text was printed, which is a successful run.
  if (usage < 0) return 0;
  if (usage != 0) return usage;
  // The chart needs Qt: without its writers here, the program that draws it does the whole run.
  if ((!o.png.empty() || !o.pdf.empty()) && !charts.png) {
    if (!charts.handOver) return Usage("--png and --pdf are not built (this gvx was built without Qt)");
    return charts.handOver(args);
  }
  scatter::Request request;
  request.settings = o.settings;
  request.limit = o.limit;
  request.delays = o.delays;
  try {
    // The sequence is loaded and its end note printed before ReadLoadedSequence puts it into the
    // request; a load failure exits with 1.
    LectureValeurTempsDeDepart(Absolute(o.sequence));
    NoteSequenceEnd("gvx simulate", o.sequence);
  } catch (const std::exception& e) {
    Diagnostic("gvx simulate", e.what());
    return 1;
  }
  // Only the first problem is reported, prefixed with the sequence's name.
  if (const Problems p = ReadLoadedSequence(request); !p.empty()) {
    Diagnostic("gvx simulate", o.sequence + ": " + p.front().text);
    return 1;
  }
  // The load's own messages name the file already.
  const auto named = [&](const std::string& message) {
    // A message that already contains the record's name is kept; any other one is prefixed with
    // it, so "bad header" becomes "sig.gvx: bad header".
    return message.find(o.record) != std::string::npos ? message : o.record + ": " + message;
  };
  Problems unusable;
  try {
    LoadOrThrow(Absolute(o.record), o.lenient, "gvx simulate");
    // A signature that loads but cannot be used gives problems instead of an exception, and these
    // are handled just after.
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
    // The inner block ends the ProgressLine's life before any diagnostic or result is written.
    ProgressLine line("gvx simulate", "trials");
    // The callback always returns true, so the progress line never asks the run to stop.
    run = scatter::Run(request, [&line](int64_t done, int64_t total) {
      line.Show(done, total);
      return true;
    });
  }
  // Notes are printed and the loop goes on; the first problem that is not a note ends the run
  // after it is reported.
  for (const Problem& p : run.problems) {
    if (p.kind == ProblemKind::Note) {
      Diagnostic("gvx simulate", p.text);
      continue;
    }
    // Firing times that may leave the record are refused as bad usage.
    Diagnostic("gvx simulate", o.record + ": " + p.text);
    // A Refused problem exits with the usage status 2, as the help says of firing times that may
    // leave the record; any other kind exits with 1.
    return p.kind == ProblemKind::Refused ? 2 : 1;
  }
  // The hole count is the number of firing times that ReadLoadedSequence put into the request.
  const Result r{o, request.times.size(), run};
  const std::string out = o.json ? Json(r) : Text(r);
  // When either picture goes to standard output, the text is sent elsewhere so that it does not
  // mix with the picture bytes.
  WriteCommandText(out, PictureOnStandardOutput(o.png) || PictureOnStandardOutput(o.pdf));
  // The chart is drawn only after the text is written, so a failure to write a chart still leaves
  // the results shown, with exit status 1.
  if (charts.png && (!o.png.empty() || !o.pdf.empty())) {
    const scatter::ChartData chart = scatter::RunChart(request, run);
    try {
      if (!o.png.empty()) charts.png(chart, o.png);
      // The PDF heading is built from the file names alone, for example "sig.gvx with seq.txt".
      if (!o.pdf.empty())
        charts.pdf(chart, std::filesystem::path(o.record).filename().string() + " with " +
                                   std::filesystem::path(o.sequence).filename().string(), o.pdf);
    } catch (const std::exception& e) {
      Diagnostic("gvx simulate", e.what());
      return 1;
    }
  }
  return 0;
}

}  // namespace gvx::cli
