// gvx analyse: the analysis window's commands on each record, headless.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analyses/Commands.h"
#include "cli/CommandLine.h"
#include "cli/Csv.h"
#include "cli/Options.h"
#include "cli/FilterBand.h"
#include "cli/Paths.h"
#include "cli/Load.h"
#include "cli/SequenceNote.h"
#include "cli/Subcommands.h"
#include "cli/Terminal.h"
#include "cli/Workers.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/PanelTexts.h"
#include "records/RecordReaders.h"
#include "views/ViewKinds.h"

namespace gvx::cli {

namespace {

struct Step {
  int32_t kind;               // the view kind whose command runs; VueAucune: "Setting Zero"
  std::string low, high;     // --filter only
  bool onlyWithSequence = false;   // the simulation of --all: only with --simulate
  bool printsPoints = false;  // --vf: the half-period points on standard output
};

struct Options {
  std::vector<Step> steps;
  std::vector<std::string> records;
  std::optional<std::string> sequence;
  std::optional<std::string> outDir;
  int jobs = 0;  // 0: the number of processors
  bool lenient = false;  // --lenient
  bool sameFiles = false;  // a record given twice: its files written twice
};

int Usage(const std::string& message);

// True when a command of the run writes files named after the record.
bool WritesFiles(const Options& o) {
  for (const Step& c : o.steps)
    if (c.kind != VueAucune && FindViewKind(c.kind)->writesFiles) return true;
  return false;
}

// Two different records whose derived files would land under the same names
// in one folder: the second would silently replace the first's. Refused
// before anything is analysed (status 2).
int Collision(Options& o) {
  namespace fs = std::filesystem;
  if (!WritesFiles(o)) return 0;
  std::map<std::string, std::string> bases;  // folder + base name -> record
  for (const std::string& r : o.records) {
    const fs::path path(Absolute(r));
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(o.outDir ? fs::path(Absolute(*o.outDir)) : path.parent_path(), ec);
    const std::string base = (folder / NameWithoutExtension(path.filename().string())).string();
    const auto [it, added] = bases.emplace(base, r);
    if (added) continue;
    std::error_code ec2;
    if (fs::equivalent(it->second, r, ec2)) {  // the same record twice writes the same files
      o.sameFiles = true;
      continue;
    }
    return Usage("records '" + it->second + "' and '" + r + "' would write files of the same names in '" +
                 folder.string() + "'");
  }
  return 0;
}

using Words = std::vector<std::string>;

// One step more in the order given.
template <int32_t kind>
std::string AddStep(Options& o, const std::string&, const Words&) {
  o.steps.push_back({kind, {}, {}});
  return {};
}

const CommandLine<Options>& Line() {
  static const CommandLine<Options> line{
      .command = "analyse",
      .preamble = "usage: gvx analyse [options] RECORD...\n"
                  "\n"
                  "Loads each record as the analysis window does, then runs the commands in\n"
                  "the order their options are given. Files are written next to the record,\n"
                  "named after it (tir12.gvx gives tir12FFT.csv, tir12pondere.gvx, ...).\n"
                  "\n",
      .column = 20,
      .options =
          {
              {.names = "--zero",
               .label = "--zero",
               .help = "\"Setting Zero\": remove each channel's offset",
               .take = AddStep<VueAucune>},
              {.names = "--spectrum",
               .label = "--spectrum",
               .help = "\"Frecuency Analysis\": the four spectra into FFT.csv\n"
                       "(decimal separator of the user's locale)",
               .take = AddStep<VueSpectres>},
              {.names = "--weighting",
               .label = "--weighting",
               .help = "\"Weighting\": the regulatory weighting, pondere.gvx",
               .take = AddStep<VuePonderee>},
              {.names = "--filter",
               .label = "--filter LOW HIGH",
               .help = "\"Filter Signal\" between LOW and HIGH Hz (whole numbers,\n"
                       "0 <= LOW < HIGH),\n"
                       "filtreLOWHIGHHz.gvx",
               .values = 2,
               .take = [](Options& o, const std::string&, const Words& v) {
                 const std::string refusal = BandRefusal(v[0], v[1]);
                 if (refusal.empty()) o.steps.push_back({VueFiltree, v[0], v[1]});
                 return refusal;
               },
               .missing = "--filter needs LOW and HIGH"},
              {.names = "--displacement",
               .label = "--displacement",
               .help = "\"Displacement\": deplacement.gvx",
               .take = AddStep<VueDeplacement>},
              {.names = "--acceleration",
               .label = "--acceleration",
               .help = "\"Acceleration\": acceleration.gvx",
               .take = AddStep<VueAcceleration>},
              {.names = "--simulate",
               .label = "--simulate SEQUENCE",
               .help = "\"Signal Simulation\" with the firing-sequence file\n"
                       "SEQUENCE (read once, before the first record), simule.gvx",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 if (o.sequence && *o.sequence != v[0]) return "--simulate takes one firing sequence";
                 o.sequence = v[0];
                 o.steps.push_back({VueSimulee, {}, {}});
                 return {};
               },
               .missing = "--simulate needs a firing-sequence file"},
              {.names = "--vf",
               .label = "--vf",
               .help = "\"Velocity Frecuency Curve\": the half-period points on\n"
                       "standard output as CSV with the header\n"
                       "file,channel,frequency_hz,velocity_mm_s, then for each\n"
                       "record (named as given) its radial, transverse and\n"
                       "vertical rows (numbers to 15 significant digits)",
               .take = [](Options& o, const std::string&, const Words&) {
                 o.steps.push_back({.kind = VueVitesseFrequence, .low = {}, .high = {}, .printsPoints = true});
                 return std::string();
               }},
              {.names = "--all",
               .label = "--all",
               .help = "--spectrum --weighting --filter 1 30 --displacement\n"
                       "--acceleration, and the simulation when --simulate is given",
               .take = [](Options& o, const std::string&, const Words&) {
                 for (int32_t v : {VueSpectres, VuePonderee, VueFiltree, VueDeplacement, VueAcceleration})
                   o.steps.push_back(
                       {v, FindViewKind(v)->takesBand ? "1" : "", FindViewKind(v)->takesBand ? "30" : ""});
                 o.steps.push_back({VueSimulee, {}, {}, true});
                 return std::string();
               }},
              {.names = "--out",
               .label = "--out DIR",
               .help = "write the files into the folder DIR instead",
               .values = 1,
               .take = Keep<Options, &Options::outDir>,
               .missing = "--out needs a folder"},
              SwitchRow<Options, &Options::lenient>("--lenient", kLenientHelp),
              {.names = "-j",
               .label = "-j N",
               .help = "analyse N records at once in worker processes (default:\n"
                       "the number of processors); the output of each record\n"
                       "stays together and in the order given",
               .values = 1,
               .take = TakeJobs<Options>,
               .missing = kJobsRefusal,
               .joined = true},
              EndRow<Options>("--", "what follows is a record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A command that fails is reported on standard error, the rest of that record\n"
                  "is skipped and the other records are still analysed; the exit status is\n"
                  "then 1. A firing sequence that cannot be read stops before any record.\n"
                  "Bad usage gives the status 2.\n",
      .argument = Append<Options, &Options::records>,
      .dashIsOption = true};
  return line;
}

int Usage(const std::string& message) { return Line().Usage(message); }

// Returns 0 when the options are usable, else the exit status (help: -1).
int ParseArgs(const std::vector<std::string>& args, Options& o) {
  if (const int status = Line().Parse(args, o)) return status;
  if (!o.sequence) std::erase_if(o.steps, [](const Step& c) { return c.onlyWithSequence; });
  if (o.records.empty()) return Usage("no record given");
  if (o.outDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*o.outDir, ec)) return Usage("'" + *o.outDir + "' is not a folder");
  }
  return Collision(o);
}

// A number of the half-period tables at 15 significant digits, without the
// trailing zeros: the decimal the computation means (92 counts at 0.015875
// mm/s give 1.4605, not the 1.4605000000000001 of its binary value).
std::string ShortNumber(double v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
  return std::string(buffer, r.ptr);
}

constexpr const char* kVfHeader = "file,channel,frequency_hz,velocity_mm_s\n";

// The three half-period tables as CSV lines, each naming its record.
std::string VfTables(const std::string& record) {
  const std::string file = CsvField(record) + ",";
  std::string s;
  const struct {
    const char* name;
    const TableauCourbeVitesseFrequence* table;
  } channels[] = {{"radial", &Etat.CourbeVFRadiale},
               {"transverse", &Etat.CourbeVFTransverse},
               {"vertical", &Etat.CourbeVFVerticale}};
  for (const auto& v : channels) {
    for (const auto& [frequency, velocity] : *v.table) {
      if (frequency == 0) break;
      s += file;
      s += v.name;
      s += ',';
      s += ShortNumber(frequency);
      s += ',';
      s += ShortNumber(velocity);
      s += '\n';
    }
  }
  return s;
}

void Report(const std::string& subject, const std::string& message) {
  Diagnostic("gvx analyse", subject + ": " + message);
}

// Runs the commands on one record; false when one failed.
bool RunSteps(const std::string& record, const Options& o) {
  TextesPanneau panel;
  // No derived file may replace the record or the firing sequence.
  ForgetInputs();
  ProtectInput(record);
  if (o.sequence) ProtectInput(*o.sequence);
  try {
    // A refusal skips the rest of the record, as an error does.
    const CommandResult load = LoadStrict(Absolute(record), o.lenient, "gvx analyse");
    if (!load.message.empty()) {
      Report(record, load.message);
      return false;
    }
    for (const Step& c : o.steps) {
      const CommandResult r = c.kind == VueAucune ? Recalagezero1Click(panel)
                                                 : RunViewCommand(panel, c.kind, c.low, c.high);
      if (!r.message.empty()) {
        Report(record, r.message);
        return false;
      }
      if (c.printsPoints) {
        const std::string csv = VfTables(record);
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        // Out before any later error of this record, never in the middle of a line.
        std::fflush(stdout);
      }
    }
  } catch (const std::exception& e) {
    Report(record, e.what());
    return false;
  }
  return true;
}

}  // namespace

int RunAnalyse(const std::vector<std::string>& args) {
  Options o;
  const int usage = ParseArgs(args, o);
  if (usage != 0) return usage < 0 ? 0 : usage;
  // Two workers writing the same files at once would remove each other's
  // temporaries: a record given twice is analysed in one process.
  const int jobs = o.sameFiles ? 1 : static_cast<int>(std::min<size_t>(
      static_cast<size_t>(o.jobs > 0 ? o.jobs : AvailableProcessors()), o.records.size()));
  // In one process the statics are made resident at once; workers do it each
  // for itself, so that they do not copy pages of this process.
  if (jobs <= 1) MakeStaticsResident();
  SetOutputFolder(o.outDir ? Absolute(*o.outDir) : std::string());
  if (o.sequence) {
    try {
      Squencedetir1Click(Absolute(*o.sequence));
      NoteSequenceEnd("gvx analyse", *o.sequence);
    } catch (const std::exception& e) {
      Report(*o.sequence, e.what());
      return 1;
    }
  }
  if (std::any_of(o.steps.begin(), o.steps.end(),
                  [](const Step& c) { return c.printsPoints; }))
    std::fputs(kVfHeader, stdout);
  const auto statuses = RunInWorkers(
      o.records.size(), jobs,
      [&](size_t i) {
        if (jobs > 1) MakeStaticsResident();
        return RunSteps(o.records[i], o) ? 0 : 1;
      },
      [&](size_t i) { return o.records[i]; }, "gvx analyse");
  return std::all_of(statuses.begin(), statuses.end(), [](int s) { return s == 0; }) ? 0 : 1;
}

}  // namespace gvx::cli
