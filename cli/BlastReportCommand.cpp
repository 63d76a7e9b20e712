// gvx report --blast and --season: one record's report per blast, and a
// season's summary, season lines and site law before its blasts' reports.
#include "cli/BlastReportCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "blastreport/BlastPages.h"
#include "blastreport/RecordReport.h"
#include "blastreport/ReportJson.h"
#include "blastreport/SeasonReport.h"
#include "blasts/BlastTable.h"
#include "cli/CommandLine.h"
#include "cli/Load.h"
#include "cli/Options.h"
#include "cli/Paths.h"
#include "cli/ProgressLine.h"
#include "cli/Terminal.h"
#include "cli/ViewPrograms.h"
#include "cli/Workers.h"
#include "common/Conversions.h"
#include "common/Errors.h"
#include "common/TempFile.h"
#include "print/PdfFileJob.h"
#include "sitelaw/Events.h"
#include "sitelaw/TableStudy.h"
#include "standards/Rules.h"
#include "standards/Verdicts.h"

namespace gvx::cli {

namespace {

using blastreport::BlastDetails;
using blastreport::Paper;
using blastreport::RecordReport;
using standards::Rule;
using Words = std::vector<std::string>;

constexpr const char* kProgram = "gvx report";

struct Options {
  bool blast = false;
  std::optional<std::string> season;  // --season TABLE
  std::vector<const Rule*> rules;
  std::optional<double> microphone;
  std::optional<std::string> table;   // --table
  BlastDetails details;               // what the options give; empty: the table's, or a blank
  std::optional<sitelaw::SiteLaw> law;
  Paper paper = Paper::A4;
  std::string pdf;
  int jobs = 0;
  bool lenient = false;
  std::vector<std::string> records;
};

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

std::string TakeAbove0(Options& o, const std::string& option, const Words& v) {
  const auto n = OptionNumber(v[0]);
  if (!n || !(*n > 0)) return option + " needs a number above 0, not '" + v[0] + "'";
  (option == "--distance" ? o.details.distance : option == "--charge" ? o.details.charge : o.microphone) = *n;
  return {};
}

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
OptionRow<Options> TextRow(const char* name, const char* label, const char* help) {
  return {.names = name, .label = label, .help = help, .values = 1, .take = TakeText, .missing = "needs a text"};
}
OptionRow<Options> LenientRow() { return SwitchRow<Options, &Options::lenient>("--lenient", kLenientHelp); }

const CommandLine<Options>& BlastLine() {
  static const CommandLine<Options> line{
      .command = "report",
      .preamble =
          "usage: gvx report --blast [options] RECORD... --pdf OUT.pdf\n"
          "\n"
          "Loads each record as the analysis window does and prints its blast report,\n"
          "one page (two at most) per record: the record's date, time, numbers and\n"
          "sensitivity, the blast's details (distance, largest charge per delay, scaled\n"
          "distances D/W^1/2 and D/W^1/3, location, instrument, calibration, who\n"
          "measured and who analysed: a blank to fill in when not given), the peaks of\n"
          "each channel as gvx info gives them with the peak acceleration and\n"
          "displacement of each velocity channel, the vector sum and the air\n"
          "overpressure in Pa and dB(L), the verdicts under the rules asked as gvx check\n"
          "gives them, the prediction of a site law, the chart of the first rule that\n"
          "has one, and the four traces.\n"
          "\n"
          "The details come from the row of the blasts table (--table) whose file is\n"
          "the record; the options below replace the table's for every record given.\n"
          "\n",
      .column = 22,
      .options =
          {
              {.names = "--blast", .label = nullptr, .help = "", .take = Set<Options, &Options::blast>},
              StandardRow(),
              {.names = "--table",
               .label = "--table BLASTS.csv",
               .help = "the blasts table gvx sitelaw reads: each record's details,\n"
                       "with the columns instrument, calibrated, measured_by,\n"
                       "analysed_by and notes; with 3 events or more, the site law\n"
                       "fitted as gvx sitelaw fits it predicts each record's peak",
               .values = 1,
               .take = Keep<Options, &Options::table>,
               .missing = "--table needs a file",
               .nonEmpty = true},
              {.names = "--distance",
               .label = "--distance M",
               .help = "metres from the blast to the seismograph",
               .values = 1,
               .take = TakeAbove0,
               .missing = "--distance needs a number"},
              {.names = "--charge",
               .label = "--charge KG",
               .help = "the largest charge per delay, kg",
               .values = 1,
               .take = TakeAbove0,
               .missing = "--charge needs a number"},
              TextRow("--location", "--location TEXT", "where the seismograph stood"),
              TextRow("--instrument", "--instrument TEXT", "the seismograph's type and serial number"),
              TextRow("--calibrated", "--calibrated DATE", "the date of its calibration certificate"),
              TextRow("--measured-by", "--measured-by TEXT", "the person and firm who took the reading"),
              TextRow("--analysed-by", "--analysed-by TEXT", "the person and firm who analysed it"),
              TextRow("--notes", "--notes TEXT", "notes printed under the heading"),
              {.names = "--law",
               .label = "--law K,BETA",
               .help = "the site law PPV = K * SD^-BETA instead of the table's fit",
               .values = 1,
               .take = TakeLaw,
               .missing = "--law needs K,BETA: two numbers above 0 with points, separated by a comma"},
              MicrophoneRow(),
              PaperRow(),
              PdfRow(),
              LenientRow(),
              EndRow<Options>("--", "what follows is a record, even if it starts with -"),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A record that cannot be read is named on standard error and the others\n"
                  "are still reported (exit status 1; no PDF when none can be). Bad usage (an\n"
                  "unknown rule or paper size, a PDF over an input) gives 2, before anything\n"
                  "is written.\n",
      .argument = Append<Options, &Options::records>,
      .dashIsOption = true};
  return line;
}

const CommandLine<Options>& SeasonLine() {
  static const CommandLine<Options> line{
      .command = "report",
      .preamble =
          "usage: gvx report --season BLASTS.csv --standard NAMES [options] --pdf OUT.pdf\n"
          "\n"
          "Prints a season's report from its blasts table (the table gvx sitelaw reads,\n"
          "with the optional columns instrument, calibrated, measured_by, analysed_by\n"
          "and notes): first the summary, one row per blast (date, record, location,\n"
          "distance, charge, scaled distance, peak, frequency, vector sum, air dB(L)\n"
          "and the verdict under each rule), the season lines of the season rules per\n"
          "calendar year as gvx check gives them, and the site law fitted as gvx\n"
          "sitelaw fits it, with its chart and the charges per delay at the table's\n"
          "distances for the strictest limit the verdicts met; then each blast's\n"
          "report as gvx report --blast prints it. The records are read as gvx check\n"
          "reads them, with a line telling how far it has gone on a terminal.\n"
          "\n",
      .column = 22,
      .options =
          {
              {.names = "--season",
               .label = nullptr,
               .help = "",
               .values = 1,
               .take = [](Options& o, const std::string&, const Words& v) -> std::string {
                 if (o.season) return "one table at a time";
                 o.season = v[0];
                 return {};
               },
               .missing = "--season needs a blasts table",
               .nonEmpty = true},
              StandardRow(),
              MicrophoneRow(),
              PaperRow(),
              {.names = "-j",
               .label = "-j N",
               .help = "read N records at once in worker processes (default:\n"
                       "the number of processors)",
               .values = 1,
               .take = TakeJobs<Options>,
               .missing = kJobsRefusal,
               .joined = true},
              PdfRow(),
              LenientRow(),
              HelpRow<Options>(),
              VersionRow<Options>(),
          },
      .epilogue = "\n"
                  "A row that cannot be used (a record that cannot be read, a missing\n"
                  "number) is named on standard error with its line and shown in the summary\n"
                  "as such: exit status 1, the other rows are still reported. Bad usage (an\n"
                  "unknown rule or paper size, a table that cannot be read or names no\n"
                  "record, a PDF over the table or a record) gives 2, before anything is\n"
                  "written.\n",
      .argument = [](Options&, const std::string& word, bool) {
        return "unexpected '" + word + "' (the records come from the table)";
      },
      .dashIsOption = true};
  return line;
}

// The output's folder must exist and take files; the output is no input.
// 0, or the exit status after the reason.
int CheckOutput(const CommandLine<Options>& line, const Options& o,
                const std::vector<std::pair<std::string, std::string>>& inputs) {
  const std::string over = OutputOverInput("--pdf", o.pdf, inputs);
  if (!over.empty()) return line.Usage(over);
  if (IsDirectOutput(o.pdf)) return 0;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path pdf = fs::path(Absolute(FollowLinks(o.pdf)));
  if (fs::is_directory(pdf, ec)) return line.Usage("'" + o.pdf + "' is a folder, not a PDF file");
  if (!fs::is_directory(pdf.parent_path(), ec)) return line.Usage("the folder of '" + o.pdf + "' does not exist");
  if (::access(pdf.parent_path().c_str(), W_OK | X_OK) != 0) {
    Diagnostic(kProgram, o.pdf + ": its folder cannot be written to");
    return 1;
  }
  return 0;
}

// The details of a record: the table's row naming it, then what the options give.
BlastDetails DetailsFor(const Options& o, const std::deque<blasts::BlastRow>* rows, const std::string& folder,
                        const std::string& record) {
  BlastDetails d;
  if (rows)
    for (const blasts::BlastRow& row : *rows)
      if (!row.file.empty() && SameFile(sitelaw::RecordPath(folder, row.file), record)) {
        d = blastreport::DetailsOf(row);
        break;
      }
  const BlastDetails& g = o.details;
  if (g.distance) d.distance = g.distance;
  if (g.charge) d.charge = g.charge;
  for (auto [given, field] : {std::pair{&g.location, &d.location}, {&g.instrument, &d.instrument},
                              {&g.calibrated, &d.calibrated}, {&g.measuredBy, &d.measuredBy},
                              {&g.analysedBy, &d.analysedBy}, {&g.notes, &d.notes}})
    if (!given->empty()) *field = *given;
  return d;
}

// Loads the record again for its traces, and its chart's points, which a
// report kept short leaves out.
void Reload(RecordReport& report, const std::string& path, bool lenient) {
  LoadOrThrow(path, lenient, kProgram);
  if (report.chartRule < 0) return;
  blastreport::RuleResult& chart = report.rules[static_cast<size_t>(report.chartRule)];
  if (chart.verdict) chart.verdict->examined = standards::VerdictOf(*chart.rule, report.settings).examined;
}

void Shorten(RecordReport& report) {
  for (blastreport::RuleResult& r : report.rules)
    if (r.verdict) std::vector<standards::ExaminedPoint>().swap(r.verdict->examined);
}

std::string Title(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The report's file: a link's target, written whole or left as it was.
PdfFile PdfFileOf(const Options& o, const std::string& title) {
  return {.path = o.pdf == "-" ? o.pdf : Absolute(o.pdf),
          .paper = o.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4,
          .creator = kProgram,
          .title = title,
          .shown = o.pdf};
}

}  // namespace

std::string BlastReportKind(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--blast" || a == "--season") return a;
  }
  return {};
}

int RunBlastReport(const std::vector<std::string>& args) {
  Options o;
  const CommandLine<Options>& line = BlastLine();
  if (const int status = line.Parse(args, o)) return status < 0 ? 0 : status;
  if (o.records.empty()) return line.Usage("no record given");
  if (o.pdf.empty()) return line.Usage("--pdf is required");
  // The distance is each record's own: only the microphone is the same for all.
  const std::string missing = standards::MissingSettings(o.rules, {1.0, o.microphone});
  if (!missing.empty()) return line.Usage(missing);
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const std::string& r : o.records) inputs.emplace_back(r, "record");
  if (o.table) inputs.emplace_back(*o.table, "table");

  std::optional<blasts::BlastTable> table;
  std::string folder;
  if (o.table) {
    try {
      table = blasts::ReadBlastTable(*o.table);
    } catch (const FileError& e) {
      Diagnostic(kProgram, e.what());
      return 1;
    }
    if (Refused(table->problems)) {
      for (const Problem& p : table->problems) Diagnostic(kProgram, *o.table + ": " + blasts::AtLine(p));
      return 1;
    }
    folder = std::filesystem::path(*o.table).parent_path().string();
    blasts::ForEachNamedFile(*table, [&](int, std::string_view file) {
      inputs.emplace_back(sitelaw::RecordPath(folder, file), "record of the table");
    });
  }
  if (const int status = CheckOutput(line, o, inputs)) return status;
  CleanUpOnSignal();
  for (const auto& input : inputs) ProtectInput(input.first);

  blastreport::ReportRequest request{o.rules, o.microphone, o.law};
  int status = 0;
  if (!request.law && o.table) {
    sitelaw::StudyRequest study;
    study.path = *o.table;
    study.reading = o.lenient ? sitelaw::RecordReading::Lenient : sitelaw::RecordReading::Strict;
    try {
      const sitelaw::TableStudy s = sitelaw::StudyTable(study);
      request.law = s.law;
      if (!s.law && !s.fit.empty()) Diagnostic(kProgram, *o.table + ": no site law to predict with: " + s.fit.front().text);
    } catch (const FileError& e) {
      Diagnostic(kProgram, e.what());
      return 1;
    }
  }

  // Every record's numbers first, for the pages' count; each is read again to be drawn.
  std::vector<RecordReport> reports;
  std::vector<std::string> paths;
  blastreport::PageNumbers numbers;
  numbers.total = 0;
  for (const std::string& record : o.records) {
    try {
      LoadOrThrow(record, o.lenient, kProgram);
      RecordReport r = blastreport::ReportLoadedRecord(
          record, DetailsFor(o, table ? &table->rows : nullptr, folder, record), request);
      Shorten(r);
      numbers.total += blastreport::BlastPageCount(r, o.paper);
      reports.push_back(std::move(r));
      paths.push_back(record);
    } catch (const std::exception& e) {
      const std::string m = e.what();
      Diagnostic(kProgram, m.find(record) == std::string::npos ? record + ": " + m : m);
      status = 1;
    }
  }
  if (reports.empty()) return 1;
  StartQt(kProgram);
  try {
    PdfFileJob pdf(PdfFileOf(o, reports.size() == 1 ? Title(paths.front()) : "Blast reports"));
    for (size_t i = 0; i < reports.size(); ++i) {
      Reload(reports[i], paths[i], o.lenient);
      blastreport::DrawBlastPages(pdf, i == 0, reports[i], o.paper, numbers);
    }
    pdf.End();
  } catch (const FileError& e) {
    Diagnostic(kProgram, e.what());
    return 1;
  } catch (const std::exception& e) {
    Diagnostic(kProgram, o.pdf + ": " + e.what());
    return 1;
  }
  return status;
}

int RunSeasonReport(const std::vector<std::string>& args) {
  Options o;
  const CommandLine<Options>& line = SeasonLine();
  if (const int status = line.Parse(args, o)) return status < 0 ? 0 : status;
  if (!o.season) return line.Usage("no blasts table given (--season BLASTS.csv)");
  if (o.rules.empty()) return line.Usage("no rule given (--standard NAME)");
  if (o.pdf.empty()) return line.Usage("--pdf is required");
  const std::string missing = standards::MissingSettings(o.rules, {1.0, o.microphone});
  if (!missing.empty()) return line.Usage(missing);
  const std::string& tablePath = *o.season;

  blastreport::SeasonStart start;
  try {
    start = blastreport::StartSeason(tablePath, o.rules);
  } catch (const FileError& e) {
    return line.Usage(e.what());
  }
  if (Refused(start.table)) return line.Usage(tablePath + ": " + start.table.front().text);
  if (start.records == 0) return line.Usage(tablePath + ": the table names no record");
  blastreport::SeasonReport& season = start.season;
  std::vector<std::pair<std::string, std::string>> inputs = {{tablePath, "table"}};
  for (const blastreport::SummaryRow& row : season.rows)
    if (!row.path.empty() || !row.file.empty())
      inputs.emplace_back(row.path.empty() ? sitelaw::RecordPath(std::filesystem::path(tablePath).parent_path().string(),
                                                                 row.file)
                                           : row.path,
                          "record of line " + std::to_string(row.line) + " of the table");
  if (const int status = CheckOutput(line, o, inputs)) return status;
  CleanUpOnSignal();
  for (const auto& input : inputs) ProtectInput(input.first);

  int status = 0;
  for (const Problem& p : start.table) Diagnostic(kProgram, tablePath + ": " + blasts::AtLine(p));
  for (const blastreport::SummaryRow& row : season.rows)
    if (!row.problem.empty()) {
      Diagnostic(kProgram, tablePath + ": line " + std::to_string(row.line) + ": " + row.problem);
      status = 1;
    }

  // Each record's numbers in worker processes, handed back as JSON.
  std::vector<blastreport::SummaryRow*> read;
  for (blastreport::SummaryRow& row : season.rows)
    if (!row.path.empty()) read.push_back(&row);
  const blastreport::ReportRequest request{o.rules, o.microphone, std::nullopt};
  std::vector<std::string> results;
  {
    ProgressLine progress(kProgram, "records");
    const auto statuses = RunInWorkers(
        read.size(), o.jobs > 0 ? o.jobs : AvailableProcessors(),
        [&](size_t i) {
          const blastreport::SummaryRow& row = *read[i];
          try {
            LoadOrThrow(row.path, o.lenient, kProgram);
            RecordReport r = blastreport::ReportLoadedRecord(row.file, row.details, request);
            KeepRecordResult(blastreport::ReportToJson(r));
            return 0;
          } catch (const std::exception& e) {
            const std::string m = e.what();
            const std::string said = m.find(row.path) == std::string::npos ? row.path + ": " + m : m;
            Diagnostic(kProgram, tablePath + ": line " + std::to_string(row.line) + ": " + said);
            KeepRecordResult("!" + said);
            return 1;
          }
        },
        [&](size_t i) { return read[i]->path; }, kProgram, nullptr, &results, &progress);
    for (size_t i = 0; i < read.size(); ++i) {
      blastreport::SummaryRow& row = *read[i];
      if (statuses[i] != 0) status = 1;
      if (!results[i].empty() && results[i][0] == '{') {
        try {
          row.report = blastreport::ReportFromJson(results[i]);
          row.report->file = row.file;
          continue;
        } catch (const std::exception& e) {
          row.problem = e.what();
        }
      } else {
        row.problem = results[i].empty() ? std::string("the record could not be read") : results[i].substr(1);
      }
      status = 1;
      std::string().swap(results[i]);
    }
    std::vector<std::string>().swap(results);
  }
  for (const blastreport::SummaryRow* row : blastreport::RowsWithoutYear(season)) {
    Diagnostic(kProgram, row->path + ": no readable date (line 3): left out of the season");
    status = 1;
  }
  blastreport::CompleteSeason(season);

  StartQt(kProgram);
  try {
    blastreport::PageNumbers numbers;
    numbers.total = blastreport::SeasonPageCount(season, o.paper);
    for (const blastreport::SummaryRow& row : season.rows)
      if (row.report) numbers.total += blastreport::BlastPageCount(*row.report, o.paper);
    PdfFileJob pdf(PdfFileOf(o, Title(tablePath)));
    blastreport::DrawSeasonPages(pdf, season, o.paper, numbers);
    for (blastreport::SummaryRow& row : season.rows) {
      if (!row.report) continue;
      Reload(*row.report, row.path, o.lenient);
      blastreport::DrawBlastPages(pdf, false, *row.report, o.paper, numbers);
      Shorten(*row.report);
    }
    pdf.End();
  } catch (const FileError& e) {
    Diagnostic(kProgram, e.what());
    return 1;
  } catch (const std::exception& e) {
    Diagnostic(kProgram, o.pdf + ": " + e.what());
    return 1;
  }
  return status;
}

}  // namespace gvx::cli
