/*
 * Implements the option handlers and rows that gvx report --blast and --season share, and the
 * steps around writing their PDF. Each Take function parses one option's words into Options and
 * returns an empty string, or a message refusing the value. CheckOutput runs before anything is
 * written. Shorten trims each report once it is built, and Reload restores what drawing needs just
 * before the report's pages are drawn. StartQtFixed must come before any Qt drawing, and PdfFileOf
 * gives the file to write.
 */
#include "cli/BlastReportOptions.h"

#include <unistd.h>

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/Paths.h"
#include "cli/Terminal.h"
#include "cli/ViewPrograms.h"
#include "common/Conversions.h"
#include "common/TempFile.h"
#include "standards/Verdicts.h"

namespace gvx::cli::blast {

using blastreport::RecordReport;

namespace {

// Splits the value at each comma: "A,B" gives A, then B, then stops once from passes the end. A
// rule already chosen is not added again, so repeating --standard keeps each rule once, in the
// order first named. An unknown name refuses the option, but the names before it stay added.
std::string TakeRules(Options& o, const std::string&, const Words& v) {
  size_t from = 0;
  while (from <= v[0].size()) {
    const size_t end = std::min(v[0].find(',', from), v[0].size());
    const std::string name = v[0].substr(from, end - from);
    const Rule* r = standards::FindRule(name);
    if (!r) return "no rule named '" + name + "' (gvx check --standards lists them)";
    if (std::find(o.rules.begin(), o.rules.end(), r) == o.rules.end()) o.rules.push_back(r);
    from = end + 1;
  }
  return {};
}

// The option's name picks the field, and any name not listed falls to notes. A later use of the
// same option replaces the earlier text.
std::string TakeText(Options& o, const std::string& option, const Words& v) {
  BlastDetails& d = o.details;
  std::string* field = option == "--location"      ? &d.location
                       : option == "--instrument"  ? &d.instrument
                       : option == "--calibrated"  ? &d.calibrated
                       : option == "--measured-by" ? &d.measuredBy
                       : option == "--analysed-by" ? &d.analysedBy
                                                   : &d.notes;
  *field = v[0];
  return {};
}

// Only these four spellings are accepted: "A4" is, but "LETTER" is not.
std::string TakePaper(Options& o, const std::string&, const Words& v) {
  if (v[0] == "a4" || v[0] == "A4") {
    o.paper = Paper::A4;
  } else if (v[0] == "letter" || v[0] == "Letter") {
    o.paper = Paper::Letter;
  } else {
    return "unknown paper size '" + v[0] + "' (a4 or letter)";
  }
  return {};
}

}  // namespace

// The negated comparison also refuses NaN. The option's name picks the field, and any option other
// than --distance or --charge sets the microphone.
std::string TakeAbove0(Options& o, const std::string& option, const Words& v) {
  const auto n = OptionNumber(v[0]);
  if (!n || !(*n > 0)) return option + " needs a number above 0, not '" + v[0] + "'";
  (option == "--distance" ? o.details.distance : option == "--charge" ? o.details.charge : o.microphone) = *n;
  return {};
}

// Splits at the first comma and reads both sides with a point as the decimal mark. "800,1.6" gives
// K 800 and BETA 1.6, while "800" or "800,-1" are refused. A later --law replaces an earlier one.
std::string TakeLaw(Options& o, const std::string&, const Words& v) {
  const std::string refusal = "--law needs K,BETA: two numbers above 0 with points, separated by a comma";
  const size_t comma = v[0].find(',');
  double k = 0, beta = 0;
  if (comma == std::string::npos || !TryStrToFloat(v[0].substr(0, comma), k, '.') ||
      !TryStrToFloat(v[0].substr(comma + 1), beta, '.') || !std::isfinite(k) || !std::isfinite(beta) || !(k > 0) ||
      !(beta > 0))
    return refusal;
  o.law = sitelaw::GivenLaw(k, beta);
  return {};
}

OptionRow<Options> StandardRow() {
  return {.names = "--standard",
          .label = "--standard NAMES",
          .help = "rules to judge the records by, separated by commas (the\n"
                  "option may be repeated; gvx check --standards lists them)",
          .values = 1,
          .take = TakeRules,
          .missing = "--standard needs rule names"};
}

OptionRow<Options> MicrophoneRow() {
  return {.names = "--microphone",
          .label = "--microphone HZ",
          .help = "the microphone's lower frequency limit (0.1, 2 or 6 Hz),\n"
                  "for 30cfr816.67-airblast",
          .values = 1,
          .take = TakeAbove0,
          .missing = "--microphone needs a number"};
}

OptionRow<Options> PaperRow() {
  return {.names = "--paper",
          .label = "--paper a4|letter",
          .help = "the paper size (default a4)",
          .values = 1,
          .take = TakePaper,
          .missing = "--paper needs a4 or letter"};
}

OptionRow<Options> PdfRow() {
  return FileRow<Options, &Options::pdf>("--pdf", "--pdf OUT.pdf",
                                         "the report to write, replaced whole or left as it was\n"
                                         "(a link: its target); a device, a FIFO or - (standard\n"
                                         "output) is written directly; never an input file",
                                         "--pdf needs a file name");
}

OptionRow<Options> TextRow(const char* name, const char* label, const char* help, const char* missing) {
  return {.names = name, .label = label, .help = help, .values = 1, .take = TakeText, .missing = missing};
}

OptionRow<Options> LenientRow() { return SwitchRow<Options, &Options::lenient>("--lenient", kLenientHelp); }

// Writing over an input, a path that is a folder, and a path whose folder does not exist are usage
// errors. A folder that exists but cannot be written to or entered is a plain failure with status
// 1. Direct outputs skip the folder checks.
int CheckOutput(const CommandLine<Options>& line, const Options& o,
                const std::vector<std::pair<std::string, std::string>>& inputs) {
  const std::string over = OutputOverInput("--pdf", o.pdf, inputs);
  if (!over.empty()) return line.Usage(over);
  if (IsDirectOutput(o.pdf)) return 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Links are followed first, so the folder checked is the target's, where the PDF lands. Because
  // ec is passed, a path that cannot be examined counts as not being a folder.
  const fs::path pdf = fs::path(Absolute(FollowLinks(o.pdf)));
  if (fs::is_directory(pdf, ec)) return line.Usage("'" + o.pdf + "' is a folder, not a PDF file");
  if (!fs::is_directory(pdf.parent_path(), ec)) return line.Usage("the folder of '" + o.pdf + "' does not exist");
  if (::access(pdf.parent_path().c_str(), W_OK | X_OK) != 0) {
    Diagnostic(kProgram, o.pdf + ": its folder cannot be written to");
    return 1;
  }
  return 0;
}

void Reload(RecordReport& report, const std::string& path, bool lenient) {
  LoadOrThrow(path, lenient, kProgram);
  // A report without a chart, marked by a negative index, needs only the load. Otherwise only the
  // chart's rule gets its points back, recomputed from the report's settings.
  if (report.chartRule < 0) return;
  blastreport::RuleResult& chart = report.rules[static_cast<size_t>(report.chartRule)];
  if (chart.verdict) chart.verdict->examined = standards::VerdictOf(*chart.rule, report.settings).examined;
}

void Shorten(RecordReport& report) {
  // Swapping with an empty vector frees the storage, which clear would keep.
  for (blastreport::RuleResult& r : report.rules)
    if (r.verdict) std::vector<standards::ExaminedPoint>().swap(r.verdict->examined);
}

void StartQtFixed() {
  // The seed is fixed before Qt starts.
  QHashSeed::setDeterministicGlobalSeed();
  StartQt(kProgram);
}

std::string Title(const std::string& path) { return std::filesystem::path(path).filename().string(); }

PdfFile PdfFileOf(const Options& o, const std::string& title) {
  // "-" is kept as it is, for standard output, and other paths are made absolute. The shown field
  // keeps the name as given, for messages.
  return {.path = o.pdf == "-" ? o.pdf : Absolute(o.pdf),
          .paper = o.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4,
          .creator = kProgram,
          .title = title,
          .shown = o.pdf};
}

}  // namespace gvx::cli::blast
